/*
 * Builds one row of a combo box's pop-up: a label that lets clicks pass through to the list, and a
 * small flat delete button wired to onDelete, which hands the label's text to the delegate. The
 * row registers itself with the layout registry under LayoutName while the program's static data
 * is initialised.
 */
#include "Trade/GUI_Layer/Controls/comboitemview.h"

#include "Trade/GUI_Layer/Controls/comboItemActionDelegate.h"
#include "Trade/TradeLayoutRegistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int ButtonSide = 16;

// Registration runs during static initialisation; the registered factory builds a new row on each
// call.
[[maybe_unused]] const bool registered = [] {
    TradeLayoutRegistry::sharedInstance().registerLayout(QString::fromLatin1(comboitemview::LayoutName),
                                                         [] { return new comboitemview; });
    return true;
}();

} // namespace

comboitemview::comboitemview(QWidget* parent)
    : QWidget(parent)
    , m_tfShowText(new QLabel(this))
    , m_deleteButton(new QPushButton(u"×"_s, this))
{
    // Covers the list's own drawing of the item.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    m_tfShowText->setObjectName(u"tfShowText"_s);
    m_tfShowText->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_deleteButton->setObjectName(u"deleteButton"_s);
    m_deleteButton->setFlat(true);
    m_deleteButton->setFixedSize(ButtonSide, ButtonSide);
    // No focus, so a click on delete leaves the keyboard focus where it was.
    m_deleteButton->setFocusPolicy(Qt::NoFocus);
    m_deleteButton->setToolTip(u"删除"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->addWidget(m_tfShowText, 1);
    row->addWidget(m_deleteButton);
    connect(m_deleteButton, &QPushButton::clicked, this, &comboitemview::onDelete);
}

void comboitemview::onDelete()
{
    if (m_comboItemDelegate)
        m_comboItemDelegate->deleteComboItem(m_tfShowText->text());
}
