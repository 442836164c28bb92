/*
 * Builds the About dialog: a fixed-size box owned by the main window, with three labels and a
 * picture placed in twips from the constants below. The constructor makes the controls, sets the
 * title, size and label font, gives the picture its cursor and accessible text, and connects the
 * click handlers. It ends by running Form_Load, which copies the owner's icon. Clicking the
 * picture unloads the dialog, and each of the two credit labels opens its own site.
 */
#include "form3.h"

#include "forms/handler.h"
#include "forms/image.h"
#include "forms/label.h"
#include "forms/url_opener.h"

#include <QCursor>
#include <QFont>
#include <QPixmap>

using forms::TwipsRect;

const QUrl Form3::kAuthorSite{QStringLiteral("https://velmora.example/")};
const QUrl Form3::kCommunitySite{QStringLiteral("https://zevrin.example/")};

namespace {

const QString kCaption = QStringLiteral("关于软件");
constexpr float kClientWidth = 8565;
constexpr float kClientHeight = 2265;

constexpr TwipsRect kLabel3{720, 360, 1815, 495};
constexpr TwipsRect kLabel2{5760, 1440, 2160, 180};
constexpr TwipsRect kLabel1{2880, 1440, 2610, 180};
// Its top, 2280, lies below the client height of 2265, so at the fixed size the picture starts
// beneath the visible area.
constexpr TwipsRect kImage1{0, 2280, 10650, 8280};
// A small dialog face: the labels' defined corners leave room for short captions only.
const QString kLabelFace = QStringLiteral("Noto Sans CJK SC");
constexpr qreal kLabelPoints = 8;
constexpr int kCursorHotX = 5;
constexpr int kCursorHotY = 0;

// Fixed dialog border: no minimise or maximise button. Being owned by the
// main window, it gets no task-bar button of its own.
constexpr Qt::WindowFlags kFlags
    = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

} // namespace

Form3::Form3(forms::Form &owner)
    : Form(&owner, kFlags, kClientWidth, kClientHeight),
      m_owner(owner),
      m_Label1(new forms::Label(this, QStringLiteral("Label1"), QStringLiteral("By： Velmora velmora.example ；"),
                                kLabel1, forms::Label::AutoSize::On)),
      m_Label2(new forms::Label(this, QStringLiteral("Label2"), QStringLiteral("TernbyZevrin社区 zevrin.example"),
                                kLabel2, forms::Label::AutoSize::On)),
      m_Label3(new forms::Label(this, QStringLiteral("Label3"), QStringLiteral("抽奖工具 V1.0 "), kLabel3,
                                forms::Label::AutoSize::Off)),
      m_Image1(new forms::Image(this, QStringLiteral("Image1"), QPixmap(QStringLiteral(":/about/picture.jpg")), kImage1))
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(kCaption);
    // Pins the size Form derived from the client twips, so the dialog cannot be resized, in
    // keeping with its fixed border.
    setFixedSize(size());
    QFont labelFont(kLabelFace);
    labelFont.setPointSizeF(kLabelPoints);
    setFont(labelFont); // the link labels size themselves again
    // The hot spot sits five pixels from the left on the cursor image's top row.
    m_Image1->setCursor(QCursor(QPixmap(QStringLiteral(":/about/cursor.png")), kCursorHotX, kCursorHotY));
    m_Image1->setAccessibleName(QStringLiteral("图片"));
    m_Image1->setAccessibleDescription(QStringLiteral("点击关闭本窗口"));

    connect(m_Image1, &forms::Image::Click, this, forms::handler(this, &Form3::Image1_Click));
    connect(m_Label1, &forms::Label::Click, this, forms::handler(this, &Form3::Label1_Click));
    connect(m_Label2, &forms::Label::Click, this, forms::handler(this, &Form3::Label2_Click));

    // Runs last, once every control exists and is connected.
    Form_Load();
}

void Form3::Form_Load()
{
    setIcon(m_owner.Icon());
}

void Form3::Image1_Click()
{
    // Instances loads the window afresh on its next reference.
    Unload();
}

void Form3::Label1_Click()
{
    forms::openUrl(kAuthorSite);
}

void Form3::Label2_Click()
{
    forms::openUrl(kCommunitySite);
}
