#include "ForeignSelection.h"

#include "WindowSystem.h"

#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <xcb/xcb.h>

namespace {

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

int readsInFlight = 0; // on the GUI thread only

// One request: its own connection and window, so that nothing the owner does reaches Qt's.
class SelectionRead : public QObject {
public:
    SelectionRead(QObject* context, SelectionDone done, SelectionStepRunner run)
        : QObject(context), done_(std::move(done)), run_(run) {
        ++readsInFlight;
    }
    ~SelectionRead() override {
        --readsInFlight;
        delete notifier_;
        if (connection_)
            xcb_disconnect(connection_);
    }
    SelectionRead(const SelectionRead&) = delete;
    SelectionRead& operator=(const SelectionRead&) = delete;

    bool Start(const char* selection);
    void Finish(std::optional<QByteArray> utf8);

private:
    void Drain();
    void Handle(const xcb_generic_event_t* event);
    void TakeProperty();

    SelectionDone done_;
    SelectionStepRunner run_;
    xcb_connection_t* connection_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
    QTimer answer_;
    QTimer transfer_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    xcb_atom_t property_ = XCB_ATOM_NONE;
    xcb_atom_t incr_ = XCB_ATOM_NONE;
    bool incremental_ = false;
    bool finished_ = false;
    QByteArray text_;
};

xcb_atom_t Intern(xcb_connection_t* connection, const char* name) {
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

bool SelectionRead::Start(const char* selection) {
    int screenNumber = 0;
    // Qt is handed no -display, so DISPLAY names its display too.
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_))
        return false;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return false;
    // Round trips to the X server alone, never to the owner.
    const xcb_atom_t selectionAtom = Intern(connection_, selection);
    const xcb_atom_t utf8 = Intern(connection_, "UTF8_STRING");
    property_ = Intern(connection_, "RAAD_SELECTION");
    incr_ = Intern(connection_, "INCR");
    if (!selectionAtom || !utf8 || !property_ || !incr_)
        return false;
    window_ = xcb_generate_id(connection_);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    xcb_convert_selection(connection_, window_, selectionAtom, utf8, property_, XCB_CURRENT_TIME);
    if (xcb_flush(connection_) <= 0)
        return false;

    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    connect(notifier_, &QSocketNotifier::activated, this, &SelectionRead::Drain);
    for (QTimer* timer : {&answer_, &transfer_}) {
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this] { Finish(std::nullopt); });
    }
    answer_.start(SelectionAnswerMs);
    transfer_.start(SelectionTransferMs);
    return true;
}

void SelectionRead::Drain() {
    const QPointer<SelectionRead> self(this);
    // A text too big for memory ends the read, and the runner says so.
    run_([&] {
        try {
            while (self && !finished_) {
                const Owned<xcb_generic_event_t> event(xcb_poll_for_event(connection_), &std::free);
                if (!event)
                    break;
                Handle(event.get());
            }
        } catch (...) {
            if (self)
                Finish(std::nullopt);
            throw;
        }
    });
    if (self && !finished_ && xcb_connection_has_error(connection_))
        Finish(std::nullopt);
}

void SelectionRead::Handle(const xcb_generic_event_t* event) {
    switch (event->response_type & 0x7f) {
    case XCB_SELECTION_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
        if (notify->requestor != window_ || incremental_)
            return;
        if (notify->property == XCB_ATOM_NONE) {
            Finish(std::nullopt); // refused
            return;
        }
        TakeProperty();
        return;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (incremental_ && notify->window == window_ && notify->atom == property_ &&
            notify->state == XCB_PROPERTY_NEW_VALUE)
            TakeProperty();
        return;
    }
    default:
        return;
    }
}

// Reads the property and deletes it, which tells an incremental owner to send the next piece.
void SelectionRead::TakeProperty() {
    const qsizetype room = SelectionMostBytes - text_.size();
    const Owned<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection_,
                               xcb_get_property(connection_, 1, window_, property_,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0,
                                                static_cast<std::uint32_t>(room / 4 + 1)),
                               nullptr),
        &std::free);
    if (!reply) {
        Finish(std::nullopt);
        return;
    }
    const auto length = static_cast<qsizetype>(xcb_get_property_value_length(reply.get()));
    if (reply->bytes_after > 0 || length > room) {
        Finish(std::nullopt); // more than the box would ever take from a paste
        return;
    }
    if (!incremental_ && reply->type == incr_) {
        // The value is only the owner's lower bound of the size.
        if (length == 4 && *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())) >
                               SelectionMostBytes) {
            Finish(std::nullopt);
            return;
        }
        incremental_ = true;
        xcb_flush(connection_);
        answer_.start(SelectionAnswerMs);
        return;
    }
    if (reply->type == XCB_ATOM_NONE || reply->format != 8) {
        Finish(std::nullopt);
        return;
    }
    const char* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
    if (!incremental_) {
        Finish(QByteArray(value, length));
        return;
    }
    if (length == 0) {
        Finish(std::move(text_));
        return;
    }
    text_.append(value, length);
    xcb_flush(connection_);
    answer_.start(SelectionAnswerMs);
}

void SelectionRead::Finish(std::optional<QByteArray> utf8) {
    if (finished_)
        return;
    finished_ = true;
    answer_.stop();
    transfer_.stop();
    if (notifier_)
        notifier_->setEnabled(false);
    SelectionDone done = std::move(done_);
    deleteLater();
    done(std::move(utf8));
}

} // namespace

bool ReadsForeignSelections() {
    return OnX11();
}

void ReadForeignSelection(const char* selection, QObject* context, SelectionDone done,
                          SelectionStepRunner run) {
    if (readsInFlight >= SelectionReadsAtOnce) {
        QMetaObject::invokeMethod(
            context, [done = std::move(done)] { done(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    auto* read = new SelectionRead(context, std::move(done), run);
    if (!read->Start(selection))
        // Later, as an answer would come, so that done never runs inside its caller.
        QTimer::singleShot(0, read, [read] { read->Finish(std::nullopt); });
}
