// Filled in with the copy dialog.
