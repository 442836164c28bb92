/*
 * Carries the user's list from Text1 through the entries library's duplicate filter into Text2,
 * which the draw window later reads by reference. The Results and the number source given at
 * construction are only passed on, to each draw window this window creates. form2() and Form3()
 * create their window when none is loaded, and the loaded… accessors report one without creating
 * it. Closing the window weighs the results held in Results before letting the program end.
 */
#include "form1.h"

#include "form2.h"
#include "form3.h"
#include "sample_list.h"

#include "draw/draw_state.h"
#include "draw/results.h"
#include "entries/duplicate_filter.h"
#include "entries/entry_list.h"
#include "forms/command_button.h"
#include "forms/fonts.h"
#include "forms/handler.h"
#include "forms/label.h"
#include "forms/message_box.h"
#include "forms/strings.h"
#include "forms/text/text_box.h"
#include "windows/app_icon.h"

using forms::TwipsRect;

namespace {

// The client size and each control's starting rectangle, in twips as left, top, width, height;
// Form_Resize later recomputes most of them from the client size.
const QString kCaption = QStringLiteral("Zevrin随机滚动抽奖工具，去相同，第三方抽奖软件！");
constexpr float kClientWidth = 10200;
constexpr float kClientHeight = 7860;
constexpr qreal kButtonPoints = 14.25;

constexpr TwipsRect kText1{0, 0, 4695, 5295};
constexpr TwipsRect kCommand1{840, 5880, 3015, 855};
constexpr TwipsRect kText2{4680, 0, 4935, 5295};
constexpr TwipsRect kCommand2{5280, 5880, 2535, 855};
constexpr TwipsRect kLabel1{1200, 7200, 540, 180};
constexpr TwipsRect kLabel2{240, 7200, 360, 180};

// For example, 5 and 3 give "信息：左边5行数据； 右边3行数据；".
QString informationLine(std::int32_t left, std::int32_t right)
{
    return QStringLiteral("信息：左边%1行数据； 右边%2行数据；").arg(left).arg(right);
}

} // namespace

// The children are created in the member initialisers, in the order the members are declared, so
// they exist before the body sets them up.
Form1::Form1(draw::Results &results, std::function<double()> random)
    : Form(nullptr, Qt::Window, kClientWidth, kClientHeight),
      m_Text1(new forms::TextBox(this, QStringLiteral("Text1"), kText1)),
      m_Command1(new forms::CommandButton(this, QStringLiteral("Command1"), QStringLiteral("相同的去掉->"), kCommand1)),
      m_Text2(new forms::TextBox(this, QStringLiteral("Text2"), kText2)),
      m_Command2(new forms::CommandButton(this, QStringLiteral("Command2"), QStringLiteral("抽奖"), kCommand2)),
      m_Label1(new forms::Label(this, QStringLiteral("Label1"), QStringLiteral("信息："), kLabel1,
                                forms::Label::AutoSize::On)),
      m_Label2(new forms::Label(this, QStringLiteral("Label2"), QStringLiteral("关于"), kLabel2,
                                forms::Label::AutoSize::On)),
      m_results(results),
      m_random(std::move(random))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kCaption);
    setIcon(applicationIcon());

    // Screen readers name the lists by what they hold; buttons and labels
    // by their captions.
    m_Text1->setAccessibleName(QStringLiteral("候选名单"));
    m_Text2->setAccessibleName(QStringLiteral("去重后的名单"));
    // Text1 starts out filled, so filter and draw can be tried at once.
    m_Text1->setText(sampleList());
    m_Command1->setFont(forms::songFont(kButtonPoints));
    m_Command2->setFont(forms::songFont(kButtonPoints));
    m_Label2->setForegroundRole(QPalette::Highlight);
    // Only the text boxes and buttons are in the tab chain; the labels are not.
    setTabOrder(m_Text1, m_Command1);
    setTabOrder(m_Command1, m_Text2);
    setTabOrder(m_Text2, m_Command2);

    connect(m_Command1, &QPushButton::clicked, this, forms::handler(this, &Form1::Command1_Click));
    connect(m_Command2, &QPushButton::clicked, this, forms::handler(this, &Form1::Command2_Click));
    connect(m_Label2, &forms::Label::Click, this, forms::handler(this, &Form1::Label2_Click));
}

// With a client of 10200 by 7860 twips: Text1 and Text2 each get 5100 by 6360, Text2 at left 5100,
// Command1 at top 6460 and left 2040, Command2 at left 2040 + 3015 + 3 = 5058, and both labels at
// top 7460. Command2 and the labels read Command1's new place, so Command1 must move first.
void Form1::Form_Resize()
{
    // Each statement on its own: a window less than 1500 twips high makes
    // the two heights negative, and only those statements are skipped.
    forms::resumeNext({
        [this] { m_Text1->Move(0, 0, ScaleWidth() / 2, ScaleHeight() - 1500); },
        [this] { m_Text2->setLeft(ScaleWidth() / 2); },
        [this] { m_Text2->setWidth(ScaleWidth() / 2); },
        [this] { m_Text2->setHeight(ScaleHeight() - 1500); },
        [this] { m_Command1->setTop(ScaleHeight() - 1400); },
        [this] { m_Command1->setLeft(ScaleWidth() / 5); },
        [this] { m_Command2->setTop(m_Command1->Top()); },
        [this] { m_Command2->setLeft(m_Command1->Left() + m_Command1->Width() + 3); },
        [this] { m_Label2->setTop(m_Command1->Top() + 1000); },
        [this] { m_Label1->setTop(m_Command1->Top() + 1000); },
    });
}

// n is counted from Text1 before Text2 is replaced, and m from Text2 after the filter has written
// it.
void Form1::Command1_Click()
{
    const QString source = m_Text1->Text();
    const std::int32_t n = entries::EntryCount(forms::view(source));
    m_Text2->setText(forms::toQString(entries::filterDuplicates(forms::view(source))));
    // Counted from what the box holds, which is what the draw window will read.
    const std::int32_t m = entries::EntryCount(forms::view(m_Text2->Text()));
    m_Label1->setCaption(informationLine(n, m));
}

// The check reads Text2, not Text1: an unfiltered list is never drawn from. With no candidate, the
// box is shown and no draw window is created or shown.
void Form1::Command2_Click()
{
    if (!draw::hasCandidates(forms::view(m_Text2->Text()))) {
        forms::MsgBox(QStringLiteral("没内容"), forms::MsgBoxStyle::Exclamation, QStringLiteral("提示"));
        return;
    }
    form2().Show(this);
}

::form2 &Form1::form2()
{
    // A window unloaded but not yet deleted counts as absent, so a new one is created and the
    // pointer moves to it.
    if (!loadedform2())
        m_form2 = new ::form2(*this, *m_Text2, m_results, m_random);
    return *m_form2;
}

::Form3 &Form1::Form3()
{
    if (!loadedForm3())
        m_Form3 = new ::Form3(*this);
    return *m_Form3;
}

::form2 *Form1::loadedform2() const
{
    // Null both once the window is deleted and while an unloaded one awaits deletion.
    return m_form2 && !m_form2->isUnloaded() ? m_form2.data() : nullptr;
}

::Form3 *Form1::loadedForm3() const
{
    return m_Form3 && !m_Form3->isUnloaded() ? m_Form3.data() : nullptr;
}

// count() includes the set on display, so the difference is the sets that can still be restored.
// For example, 4 shown out of 10 leaves 6 kept and asks the third question. With nothing held,
// cancel is left as it was; otherwise any answer but Yes cancels.
void Form1::Form_QueryUnload(bool &cancel)
{
    // The set on display in the draw window, and the sets thrown away that
    // can still come back: all of them end with the program.
    const std::size_t shown = m_results.current().size();
    const std::size_t kept = m_results.count() - shown;
    if (shown + kept == 0)
        return;
    QString question;
    if (kept == 0)
        question = QStringLiteral("抽奖窗口里还有%1条结果，退出后将全部丢失。确定退出吗？").arg(shown);
    else if (shown == 0)
        question = QStringLiteral("还有%1条抽奖结果可以恢复，退出后将全部丢失。确定退出吗？").arg(kept);
    else
        question = QStringLiteral("抽奖窗口里还有%1条结果，另有%2条可以恢复，退出后将全部丢失。确定退出吗？")
                       .arg(shown)
                       .arg(kept);
    cancel = forms::MsgBox(question, forms::MsgBoxStyle::YesNoDefaultNo, QStringLiteral("提示"), this)
        != forms::MsgBoxResult::Yes;
}

// The About window is created on demand and shown as owned by this window.
void Form1::Label2_Click()
{
    Form3().Show(this);
}
