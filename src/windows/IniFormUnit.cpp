#include "windows/IniFormUnit.h"

#include "controls/ErrorGuard.h"
#include "controls/FixedDialog.h"
#include "controls/FolderChooser.h"
#include "controls/Glyphs.h"
#include "controls/MessageBox.h"
#include "core/base/FileText.h"
#include "core/settings/SettingsSave.h"

#include <QPixmap>

namespace tavo {

TINIForm::TINIForm(const ViewerSettings& settings, QWidget* owner)
    : QDialog(owner)
{
    setupUi(this);
    SetUpFixedDialog(*this, *Image1);
    Image2->setPixmap(QPixmap::fromImage(GearGlyph()));
    BitBtn1->setIcon(QPixmap::fromImage(RedCrossGlyph()));
    SaveBtn->setIcon(QPixmap::fromImage(GreenTickGlyph()));
    PicCol->setFocus();
    // Impact where the machine has it; without it the font matcher may pick
    // any font with the letters, symbol fonts included. A wider stand-in
    // shrinks until the caption fits its designed width.
    QFont banner;
    banner.setFamilies({ QStringLiteral("Impact"), QStringLiteral("DejaVu Sans Condensed"),
        QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans") });
    banner.setBold(true);
    banner.setPixelSize(19);
    while (QFontMetrics(banner).horizontalAdvance(Label1->text()) > Label1->width() && banner.pixelSize() > 9)
        banner.setPixelSize(banner.pixelSize() - 1);
    // The form's style sheet sets every font's size, so this one goes there too.
    Label1->setStyleSheet(QStringLiteral("font-family: \"%1\"; font-size: %2px; font-weight: bold;")
                              .arg(QFontInfo(banner).family())
                              .arg(banner.pixelSize()));

    connect(BitBtn1, &QPushButton::clicked, this, GuardedSlot([this](bool) { BitBtn1Click(); }));
    connect(SaveBtn, &QPushButton::clicked, this, GuardedSlot([this](bool) { SaveBtnClick(); }));
    connect(BrowseBtn, &QPushButton::clicked, this, GuardedSlot([this](bool) { BrowseBtnClick(); }));
    Guarded([this, &settings] { FormCreate(settings); });
}

TINIForm::~TINIForm() = default;

void TINIForm::FormCreate(const ViewerSettings& settings)
{
    PicCol->setText(QString::number(settings.ThumbsPerRow));
    PicWidth->setText(QString::number(settings.ThumbWidth));
    PicHeight->setText(QString::number(settings.ThumbHeight));
    // Without this every save would put the designed path back in the file.
    DefaultPath->setText(DecodeFileBytes(settings.DefaultFolder));
    shown_ = Texts();
}

SettingsTexts TINIForm::Texts() const
{
    return { EncodeFileBytes(DefaultPath->text()), EncodeFileBytes(PicCol->text()), EncodeFileBytes(PicWidth->text()),
        EncodeFileBytes(PicHeight->text()) };
}

void TINIForm::BitBtn1Click()
{
    reject();
}

void TINIForm::SaveBtnClick()
{
    saved_ = SaveSettings(SettingsFilePath(), shown_, Texts());
    ShowMessage(tr("設定值已經更新！"));
    accept();
}

void TINIForm::BrowseBtnClick()
{
    if (const auto folder = ChooseFolder(this, EncodeFileBytes(DefaultPath->text()), FolderCreation::Refused))
        DefaultPath->setText(DecodeFileBytes(*folder));
}

} // namespace tavo
