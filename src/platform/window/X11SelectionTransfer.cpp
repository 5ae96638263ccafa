#include "platform/window/X11SelectionTransfer.h"

#include "platform/window/PastedText.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <memory>
#include <optional>
#include <string>

namespace biorhythm {

namespace {

// How often a transfer whose owner is silent looks whether the selection
// is still that owner's. An owner may be stopped for a while and then go
// on, and a window it writes to that is gone by then would end it with an
// X error, so a transfer waits for as long as the owner holds the
// selection, and no longer.
constexpr std::chrono::seconds ownerCheckInterval{1};
// All of a property, in the 32-bit units XGetWindowProperty counts.
constexpr long wholeProperty = INT_MAX / 4;

struct DisplayCloser {
    void operator()(Display* display) const noexcept { XCloseDisplay(display); }
};

struct XFreer {
    void operator()(unsigned char* data) const noexcept { XFree(data); }
};

// Latin-1 is the first 256 code points: each byte from 0x80 up becomes
// two UTF-8 bytes.
std::string utf8FromLatin1(std::string_view latin1)
{
    std::string utf8;
    utf8.reserve(latin1.size());
    for (const char byte : latin1) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x80) {
            utf8 += byte;
        } else {
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

class TextRequest {
public:
    TextRequest(Display& display, Atom selection, Window owner, int stopDescriptor, TextHandOver& handOver)
        : display_(display), selection_(selection), owner_(owner), stopDescriptor_(stopDescriptor), handOver_(handOver),
          window_(XCreateSimpleWindow(&display, DefaultRootWindow(&display), 0, 0, 1, 1, 0, 0, 0)),
          property_(XInternAtom(&display, "BIORHYTHM_PASTE", False)), incremental_(XInternAtom(&display, "INCR", False))
    {
        // A piece of an incremental transfer is announced by a change of
        // the property.
        XSelectInput(&display_, window_, PropertyChangeMask);
    }
    ~TextRequest() { XDestroyWindow(&display_, window_); }
    TextRequest(const TextRequest&) = delete;
    TextRequest& operator=(const TextRequest&) = delete;

    void transfer()
    {
        const std::array<Atom, 2> targets{XInternAtom(&display_, "UTF8_STRING", False), XA_STRING};
        for (const Atom target : targets) {
            XConvertSelection(&display_, selection_, target, property_, window_, CurrentTime);
            XEvent event{};
            const bool answered = awaitEvent(event, [this](const XEvent& candidate) {
                return candidate.type == SelectionNotify && candidate.xselection.requestor == window_;
            });
            if (!answered) {
                handOver_.give({.outcome = PasteOutcome::noAnswer, .text = {}});
                return;
            }
            if (event.xselection.property == None) {
                continue;
            }
            readAnswer();
            return;
        }
        handOver_.give({.outcome = PasteOutcome::noText, .text = {}});
    }

private:
    struct PropertyValue {
        Atom type = None;
        std::string bytes;
    };

    void readAnswer()
    {
        const std::optional<PropertyValue> answer = takeProperty();
        if (!answer) {
            handOver_.give({.outcome = PasteOutcome::noText, .text = {}});
            return;
        }
        if (answer->type != incremental_) {
            gather(*answer);
            finish();
            return;
        }
        // Taking the INCR property asked for the first piece; an empty
        // piece ends the text.
        for (;;) {
            XEvent event{};
            const bool sent = awaitEvent(event, [this](const XEvent& candidate) {
                return candidate.type == PropertyNotify && candidate.xproperty.window == window_
                       && candidate.xproperty.atom == property_ && candidate.xproperty.state == PropertyNewValue;
            });
            if (!sent) {
                finish();
                return;
            }
            const std::optional<PropertyValue> piece = takeProperty();
            if (!piece || piece->bytes.empty()) {
                finish();
                return;
            }
            gather(*piece);
        }
    }

    // Keeps what a paste may type of `piece`, and hands the text over as
    // soon as no later piece can change what it types. A piece typed
    // STRING is Latin-1, whatever form was asked for: some owners send the
    // one form they have to any request.
    void gather(const PropertyValue& piece)
    {
        if (handedOver_) {
            return;
        }
        received_ = received_ || !piece.bytes.empty();
        gathering_.add(piece.type == XA_STRING ? utf8FromLatin1(piece.bytes) : piece.bytes);
        if (gathering_.whole()) {
            finish();
        }
    }

    void finish()
    {
        if (handedOver_) {
            return;
        }
        handedOver_ = true;
        const PasteOutcome outcome = received_ ? PasteOutcome::text : PasteOutcome::empty;
        handOver_.give({.outcome = outcome, .text = gathering_.text()});
    }

    // Takes the property off the window, which tells the owner of an
    // incremental transfer to send the next piece.
    std::optional<PropertyValue> takeProperty()
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long bytesAfter = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(&display_, window_, property_, 0, wholeProperty, True, AnyPropertyType, &type, &format,
                               &count, &bytesAfter, &data)
            != Success) {
            return std::nullopt;
        }
        const std::unique_ptr<unsigned char, XFreer> held(data);
        PropertyValue value{.type = type, .bytes = {}};
        constexpr int bitsPerByte = 8;
        if (format == bitsPerByte && data != nullptr) {
            value.bytes.assign(reinterpret_cast<const char*>(data), count);
        }
        return value;
    }

    // Waits for the next event `wanted` accepts; false when the selection
    // is no longer the owner's or the transfer is stopped.
    template <typename Wanted>
    bool awaitEvent(XEvent& event, Wanted wanted)
    {
        for (;;) {
            while (XPending(&display_) > 0) {
                XNextEvent(&display_, &event);
                if (wanted(event)) {
                    return true;
                }
            }
            std::array<pollfd, 2> watched{{{.fd = ConnectionNumber(&display_), .events = POLLIN, .revents = 0},
                                           {.fd = stopDescriptor_, .events = POLLIN, .revents = 0}}};
            const int ready = poll(watched.data(), watched.size(),
                                   static_cast<int>(std::chrono::milliseconds(ownerCheckInterval).count()));
            if ((ready < 0 && errno != EINTR) || watched[1].revents != 0) {
                return false;
            }
            if (ready == 0 && XGetSelectionOwner(&display_, selection_) != owner_) {
                return false;
            }
        }
    }

    Display& display_;
    Atom selection_;
    Window owner_;
    int stopDescriptor_;
    TextHandOver& handOver_;
    Window window_;
    Atom property_;
    Atom incremental_;
    bool handedOver_ = false;
    // Whether the owner sent any bytes: a text of nothing but what a paste
    // leaves out is no empty clipboard.
    bool received_ = false;
    PasteGathering gathering_;
};

} // namespace

void transferX11Selection(const char* selectionName, int stopDescriptor, TextHandOver& handOver)
{
    // The display SDL opened: it too takes the one DISPLAY names.
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display) {
        handOver.give({.outcome = PasteOutcome::noAnswer, .text = {}});
        return;
    }
    const Atom selection = XInternAtom(display.get(), selectionName, False);
    const Window owner = XGetSelectionOwner(display.get(), selection);
    if (owner == None) {
        handOver.give({.outcome = PasteOutcome::empty, .text = {}});
        return;
    }
    TextRequest request(*display, selection, owner, stopDescriptor, handOver);
    request.transfer();
}

} // namespace biorhythm
