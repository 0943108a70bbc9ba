#include "Platform/MessageBoxAlertPresenter.h"

#include "Platform/BundleImage.h"
#include "Platform/ScreenFittedText.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <memory>

namespace {

const char* const IndexProperty = "alertButtonIndex";

QMessageBox::Icon iconOf(AlertRequest::Style style)
{
    switch (style) {
    case AlertRequest::Style::Informational:
        return QMessageBox::Information;
    case AlertRequest::Style::Critical:
        return QMessageBox::Critical;
    case AlertRequest::Style::Warning:
        break;
    }
    return QMessageBox::Warning;
}

// Where each of the two texts must fit for the box to stay on the screen: a third of its height,
// wrapped at half the width the box takes for long texts (its icon and margins take the rest).
QSize textArea(const QWidget* parent)
{
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize(800, 600);
    return {std::min(available.width() / 2, 500) / 2, available.height() / 3};
}

// The texts may be a broker's: shown as they are, never as rich text, whose links would open.
void setPlainTexts(QMessageBox& box, const AlertRequest& request, const QSize& area)
{
    box.setTextFormat(Qt::PlainText);
    box.setText(ScreenFittedText::fitted(request.messageText, box.font(), area));
    box.setInformativeText(ScreenFittedText::fitted(request.informativeText, box.font(), area));
    if (auto* informative = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
}

} // namespace

QMessageBox* MessageBoxAlertPresenter::build(QWidget* parent, const AlertRequest& request)
{
    auto* box = new QMessageBox(parent);
    box->setIcon(iconOf(request.style));
    if (!request.imageName.isEmpty()) {
        const QPixmap image = BundleImage::named(request.imageName);
        if (!image.isNull())
            box->setIconPixmap(image);
    }
    setPlainTexts(*box, request, textArea(parent));
    const QStringList titles = request.buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : request.buttons;
    QPushButton* last = nullptr;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        last = box->addButton(titles[i], i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
        last->setProperty(IndexProperty, int(i));
        if (i == 0)
            box->setDefaultButton(last);
    }
    box->setEscapeButton(last);
    return box;
}

int MessageBoxAlertPresenter::chosenIndex(const QMessageBox& box)
{
    // Closing the box counts as its escape button.
    const QAbstractButton* chosen = box.clickedButton() ? box.clickedButton() : box.escapeButton();
    return chosen->property(IndexProperty).toInt();
}

void MessageBoxAlertPresenter::presentModal(const AlertRequest& request, std::function<void(int)> finish)
{
    std::unique_ptr<QMessageBox> box(build(nullptr, request));
    m_shown = box.get();
    box->exec();
    finish(chosenIndex(*box));
}

void MessageBoxAlertPresenter::presentSheet(QWidget* window, const AlertRequest& request,
                                            std::function<void(int)> finish, std::function<void()> abandon)
{
    QMessageBox* box = build(window, request);
    box->setWindowModality(Qt::WindowModal);
    m_shown = box;
    auto answered = std::make_shared<bool>(false);
    QObject::connect(box, &QMessageBox::finished, box, [box, answered, finish] {
        *answered = true;
        box->deleteLater();
        finish(chosenIndex(*box));
    });
    QObject::connect(box, &QObject::destroyed, [answered, abandon] {
        if (!*answered)
            abandon();
    });
    box->open();
}

bool MessageBoxAlertPresenter::pressButton(int buttonIndex)
{
    if (!m_shown)
        return false;
    for (QAbstractButton* button : m_shown->buttons()) {
        if (button->property(IndexProperty).toInt() == buttonIndex) {
            button->click();
            return true;
        }
    }
    return false;
}

// A sheet asked for without a window shows all the same; one whose window went, never.
std::function<bool()> MessageBoxAlertPresenter::watchWindow(QWidget* window)
{
    return [watched = QPointer(window), windowless = window == nullptr] { return windowless || !watched.isNull(); };
}

// The shared presenter is the widget one; programs link the widget layer whole, so this
// registration is always in them.
namespace {
const bool registered = [] {
    AlertPresenter::setSharedFactory([]() -> AlertPresenter* { return new MessageBoxAlertPresenter; });
    return true;
}();
} // namespace
