#include "support/MainFormFixture.h"

#include "support/MainFormControls.h"
#include "support/Wait.h"

#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

namespace tavo::test {

QString ShownFolder(TMainForm& form)
{
    QString head;
    WaitFor([&] {
        if (Controls(form).IconView->Loading())
            return false;
        head = RunJs(Controls(form).IconView->Page(), "document.getElementById('HeadLine').textContent").toString();
        return true;
    });
    return head.mid(QString::fromUtf8("現在瀏覽目錄：").size());
}

bool WaitForPictures(TMainForm& form)
{
    return WaitFor([&] { return !form.PicturesLoading(); });
}

// What a case may change that the next one must find as it was.
struct SharedMainFormTest::Shared {
    TempFolder temp;
    std::string startFolder = temp.MakeFolder("start");
    // Settings of the suite's own, never the user's.
    ScopedSettingsFile settings { temp.WriteFile("TAVOPhoto.ini", "[General]\nDefault_Path=" + startFolder + "\n") };
    std::unique_ptr<TMainForm> form = TMainForm::Create();
    Qt::WindowStates windowState = form->windowState();
    QString caption = Controls(form).FileDescript->text();
    int barMaximum = Controls(form).PB->maximum();
    int barValue = Controls(form).PB->value();
    // Both picture pages' scroll boxes are sized alike in the form.
    QSize scrollMinimum = Controls(form).PicViewScroll->minimumSize();
    QSize scrollMaximum = Controls(form).PicViewScroll->maximumSize();
    bool autoSize = Controls(form).PicView->AutoSize();
    bool stretch = Controls(form).PicView->Stretch();
};

std::unique_ptr<SharedMainFormTest::Shared> SharedMainFormTest::shared_;

void SharedMainFormTest::SetUpTestSuite()
{
    shared_ = std::make_unique<Shared>();
}

void SharedMainFormTest::TearDownTestSuite()
{
    shared_.reset();
}

TMainForm& SharedMainFormTest::Form()
{
    return *shared_->form;
}

void SharedMainFormTest::SetUp()
{
    ASSERT_TRUE(shared_ && shared_->form);
    TMainForm& form = *shared_->form;
    // A picture an earlier case asked for would arrive in this one.
    ASSERT_TRUE(WaitForPictures(form));
    form.setWindowState(shared_->windowState);
    Controls(form).ClearBtn->click();
    Controls(form).TabSet1->SetTabIndex(0);
    // A page load costs more than most cases: only a case that moved the
    // folder pays for the way back.
    if (Controls(form).DirectoryListBox1->Directory() != shared_->startFolder) {
        Controls(form).DirectoryListBox1->SetDirectory(shared_->startFolder);
        ASSERT_TRUE(WaitFor([&] { return !Controls(form).IconView->Loading(); }));
    }
    Controls(form).FileDescript->setText(shared_->caption);
    Controls(form).PB->setMaximum(shared_->barMaximum);
    Controls(form).PB->setValue(shared_->barValue);
    for (QScrollArea* box : { Controls(form).PicViewScroll, Controls(form).SelectedViewScroll }) {
        box->setMinimumSize(shared_->scrollMinimum);
        box->setMaximumSize(shared_->scrollMaximum);
    }
    for (ImageControl* view : { Controls(form).PicView, Controls(form).SelectedView }) {
        view->SetPicture(QImage());
        view->SetAutoSize(shared_->autoSize);
        view->SetStretch(shared_->stretch);
    }
    messages.messages.clear();
    messages.questions.clear();
}

} // namespace tavo::test
