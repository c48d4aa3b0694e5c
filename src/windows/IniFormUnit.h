#pragma once

#include "core/settings/SettingsSave.h"
#include "ui_IniFormUnit.h"

#include <QDialog>
#include <optional>

namespace tavo {

// The settings dialog: edits the four settings it is given and saves them
// into the settings file. Made by the main window for one modal run and
// destroyed after it; the main window takes the saved settings.
class TINIForm : public QDialog, public Ui::TINIForm {
    Q_OBJECT

public:
    explicit TINIForm(const ViewerSettings& settings, QWidget* owner = nullptr);
    ~TINIForm() override;

    void FormCreate(const ViewerSettings& settings);
    void BitBtn1Click();
    void SaveBtnClick();
    void BrowseBtnClick();

    // The settings the last successful save gave; none before one.
    const std::optional<ViewerSettings>& SavedSettings() const { return saved_; }

private:
    // The four texts in the edits now.
    SettingsTexts Texts() const;

    // The texts the dialog opened with: a save writes only what differs.
    SettingsTexts shown_;
    std::optional<ViewerSettings> saved_;
};

} // namespace tavo
