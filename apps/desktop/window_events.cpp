/*
 * Translates one window event into the event the host loop understands, or into nothing when the
 * window reports something the loop has no use for.
 */
#include "apps/desktop/window_events.h"

namespace apps {

std::optional<HostEvent> hostEvent(const plat::WindowEvent& ev) {
    using K = plat::WindowEvent;
    using H = HostEvent;
    switch (ev.kind) {
        case K::PointerDown:
            return H{H::PointerDown, ev.x, ev.y};
        case K::PointerUp:
            return H{H::PointerUp, ev.x, ev.y};
        case K::FocusLost:
        case K::Minimized:
            return H{H::ToBackground};
        case K::FocusGained:
        case K::Restored:
            return H{H::ToFront};
        case K::CloseRequested:
            return H{H::Close};
        case K::Key:
            // The zeros fill the unused position, so the key lands in its own field.
            return H{H::Key, 0, 0, ev.key};
        case K::Resized:
            return H{H::Redraw};
        case K::None:
            break;
    }
    return std::nullopt;
}

}  // namespace apps
