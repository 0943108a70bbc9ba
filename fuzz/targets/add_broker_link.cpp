#include "FuzzTarget.h"

#include "Trade/GUI_Layer/WindowController/AddQs/AddQsLink.h"

#include <QRect>
#include <QUrl>

#include <cstdlib>

namespace {

const QString PageHost = QStringLiteral("http://127.0.0.1:18601");
constexpr QSize Screen{1440, 900};

} // namespace

// An address the add-broker page loads (UTF-8): its query parameters, each value as alert text
// and as a frame size, and the link it makes for the window, whose action must come from the
// page's host and whose frame must lie on the screen.
QOVAN_FUZZ_TARGET(add_broker_link)
{
    const QString address = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const std::optional<AddQsLink::Parameters> parameters = AddQsLink::parseURL(address)) {
        for (auto it = parameters->cbegin(); it != parameters->cend(); ++it) {
            AddQsLink::decodedContent(it.value());
            AddQsLink::frameOf(it.key(), it.value(), Screen);
        }
    }
    const QUrl document(address);
    const AddQsLink link(document, PageHost, Screen);
    if (link.action() != AddQsLink::Action::None && !AddQsLink::isOnPageHost(document, PageHost))
        std::abort();  // only the page's own documents act
    if (link.action() == AddQsLink::Action::Frame && !QRect(QPoint(0, 0), Screen).contains(link.frame()))
        std::abort();  // a frame never leaves the screen
}
