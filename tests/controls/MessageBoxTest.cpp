#include "controls/MessageBox.h"

#include "controls/ErrorGuard.h"
#include "core/base/AppError.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace tavo {
namespace {

// Texts as file names bring them: each would be drawn as markup by a label
// left to guess.
const char* const kHostileTexts[] = {
    "Cannot open file /photos/<b>bold<b>.jpg",
    "Cannot open file /photos/<script>alert(1)</script>.jpg",
    "Cannot open file /photos/fish &amp; chips.jpg",
    "Cannot open file /photos/<i>two\nlines</i>.jpg",
};

// What a real message box showed, read while it was open.
struct SeenBox {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    Qt::TextFormat labelFormat = Qt::AutoText;
    QString title;
};

// Answers the next message box with `button` and notes what it showed.
class BoxAnswerer {
public:
    explicit BoxAnswerer(QMessageBox::StandardButton button)
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            timer_.stop();
            const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            seen = SeenBox { box->text(), box->textFormat(), label ? label->textFormat() : Qt::AutoText,
                box->windowTitle() };
            if (QAbstractButton* standard = box->button(button))
                standard->click();
            else
                box->reject(); // a question's own buttons: closing it answers no
        });
        timer_.start();
    }

    std::optional<SeenBox> seen;

private:
    QTimer timer_;
};

TEST(MessageBox, MessagesAndQuestionsShowNamesAsPlainText)
{
    for (const char* raw : kHostileTexts) {
        const QString text = QString::fromUtf8(raw);
        SCOPED_TRACE(raw);
        // A label left to guess would take each of these for markup.
        ASSERT_TRUE(Qt::mightBeRichText(text) || text.contains(QLatin1String("&amp;")));

        BoxAnswerer message(QMessageBox::Ok);
        ShowMessage(text, MessageIcon::None);
        ASSERT_TRUE(message.seen);
        EXPECT_EQ(message.seen->text, text);
        EXPECT_EQ(message.seen->format, Qt::PlainText);
        EXPECT_EQ(message.seen->labelFormat, Qt::PlainText);
        EXPECT_EQ(message.seen->title, QCoreApplication::applicationName());

        // The error report goes the same way.
        BoxAnswerer report(QMessageBox::Ok);
        Guarded([&] { throw AppError(raw); });
        ASSERT_TRUE(report.seen);
        EXPECT_EQ(report.seen->text, text + QLatin1Char('.'));
        EXPECT_EQ(report.seen->labelFormat, Qt::PlainText);

        BoxAnswerer question(QMessageBox::NoButton);
        EXPECT_FALSE(AskQuestion(text, QStringLiteral("Yes"), QStringLiteral("No")));
        ASSERT_TRUE(question.seen);
        EXPECT_EQ(question.seen->text, text);
        EXPECT_EQ(question.seen->labelFormat, Qt::PlainText);
    }
}

} // namespace
} // namespace tavo
