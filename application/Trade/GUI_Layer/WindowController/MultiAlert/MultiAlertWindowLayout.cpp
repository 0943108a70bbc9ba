/*
 * Builds the multi-alert window's widget tree at either of two sizes. It registers one builder per
 * size with the trade layout registry under the names Normal and Large. A caller finds the parts
 * of the tree by the object names the builders give them. Each call to build makes a fresh,
 * unparented content view that the caller owns.
 */
#include "Trade/GUI_Layer/WindowController/MultiAlert/MultiAlertWindowLayout.h"

#include "Trade/GUI_Layer/Base/NamedWidget.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/TradeLayoutRegistry.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The registry keys of the two builders, one for each size.
const QString MultiAlertWindowLayout::Normal = u"MultiAlertWindow"_s;
const QString MultiAlertWindowLayout::Large = u"MultiAlertWindowLarge"_s;

namespace {

constexpr int Margin = 12;
// Every button gets this fixed size, so the row keeps its width whatever the labels say.
constexpr QSize ButtonSize{88, 28};

WTButton* button(const QString& name, QWidget* parent)
{
    // The name is the object name under which the window finds this button.
    auto* made = named(new WTButton(parent), name);
    made->setFixedSize(ButtonSize);
    return made;
}

// The text view in its scroll view, and the empty place of the web view.
QWidget* buildUpView()
{
    auto* up = named(new QVBaseTradeView, u"upView"_s);
    auto* layout = new QVBoxLayout(up);
    layout->setContentsMargins(Margin, Margin, Margin, 0);
    auto* scroll = named(new QWidget(up), u"textViewScrollView"_s);
    auto* scrollLayout = new QVBoxLayout(scroll);
    scrollLayout->setContentsMargins(0, 0, 0, 0);
    auto* text = named(new QTextEdit(scroll), u"textView"_s);
    text->setFrameShape(QFrame::NoFrame);
    text->setReadOnly(true);
    scrollLayout->addWidget(text);
    // An empty holder with zero margins, so a web page put into its layout later fills it.
    auto* web = named(new QWidget(up), u"webView"_s);
    auto* webLayout = new QVBoxLayout(web);
    webLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    layout->addWidget(web);
    return up;
}

// The check box above the buttons, both centred.
QWidget* buildDownView()
{
    auto* down = named(new QVBaseTradeView, u"downView"_s);
    auto* layout = new QVBoxLayout(down);
    layout->setContentsMargins(Margin, Margin / 2, Margin, Margin);
    // The check box is centred on its own line above the buttons.
    layout->addWidget(named(new QCheckBox(u"我已阅读并知晓"_s, down), u"checkBtn"_s), 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(Margin * 2);
    // A stretch on both sides centres the buttons, which stand left to right as yes, no, middle,
    // 24 pixels apart.
    buttons->addStretch();
    for (const QString& name : {u"yesBtn"_s, u"noBtn"_s, u"midBtn"_s})
        buttons->addWidget(button(name, down));
    buttons->addStretch();
    layout->addLayout(buttons);
    return down;
}

// Runs during static initialisation. Each registered lambda builds a new tree every time the
// registry asks for one.
[[maybe_unused]] const bool registered = [] {
    TradeLayoutRegistry& layouts = TradeLayoutRegistry::sharedInstance();
    layouts.registerLayout(MultiAlertWindowLayout::Normal,
                           [] { return MultiAlertWindowLayout::build(MultiAlertWindowLayout::NormalSize); });
    layouts.registerLayout(MultiAlertWindowLayout::Large,
                           [] { return MultiAlertWindowLayout::build(MultiAlertWindowLayout::LargeSize); });
    return true;
}();

} // namespace

QWidget* MultiAlertWindowLayout::build(QSize size)
{
    auto* content = new QVBaseTradeView;
    // Sets the starting size, 420×260 or 640×460. The layout then shares that size between the two
    // panels.
    content->resize(size);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stretch 1 gives every spare pixel of height to the upper panel, so the lower panel keeps the
    // height it needs.
    layout->addWidget(buildUpView(), 1);
    layout->addWidget(buildDownView());
    return content;
}
