// Filled in with the settings dialog.
