/*
 * Turns SDL game controller events into the program's keys. An added event opens the controller
 * and files it in pads_ under its joystick instance id, by which later button, axis and removal
 * events find it. The pad's own state appends keys to the caller's vector, on events and again
 * through repeat_due, which next_repeat_us lets the caller time.
 */
#include "frontends/window/window_pads.h"

namespace kroupel {

PadButton pad_button_of(std::uint8_t sdl_button) {
    switch (sdl_button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
        default: return PadButton::Other;
    }
}

WindowPads::WindowPads() {
    // SDL announces the controllers plugged in already as added ones.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

WindowPads::~WindowPads() {
    // The controllers are closed while the subsystem still runs; it is quit only if its start
    // succeeded, to keep SDL's count of starts balanced.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    pads_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool WindowPads::handle_event(const SDL_Event& event, std::int64_t now_us, std::vector<InputKey>& keys) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // Here which is a device index, but in the other events it is the instance id, so the
            // id is asked of the opened joystick.
            SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
            if (controller == nullptr) return true;
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            if (pads_.count(id) != 0) {
                SDL_GameControllerClose(controller);  // announced twice
                return true;
            }
            pads_[id].controller = controller;
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto pad = pads_.find(event.cdevice.which);
            if (pad != pads_.end()) {
                SDL_GameControllerClose(pad->second.controller);
                // The pad's state goes with it, so a direction held when the controller was pulled
                // out stops repeating.
                pads_.erase(pad);
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto pad = pads_.find(event.cbutton.which);
            if (pad != pads_.end())
                pad->second.state.button(pad_button_of(event.cbutton.button),
                                         event.type == SDL_CONTROLLERBUTTONDOWN, now_us, keys);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto pad = pads_.find(event.caxis.which);
            if (pad == pads_.end()) return true;
            if (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)
                return true;
            // SDL's axis runs from -32768 to 32767, so full right gives 1.0 and full left a hair
            // beyond -1.0.
            double value = event.caxis.value / 32767.0;
            (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? pad->second.x : pad->second.y) = value;
            // An event tells of one axis only; the other keeps its last value, so that the state
            // gets the whole position.
            pad->second.state.stick(pad->second.x, pad->second.y, now_us, keys);
            return true;
        }
        default: return false;
    }
}

void WindowPads::repeat_due(std::int64_t now_us, std::vector<InputKey>& keys) {
    for (auto& [id, pad] : pads_) pad.state.repeat_due(now_us, keys);
}

std::int64_t WindowPads::next_repeat_us() const {
    std::int64_t next = -1;
    for (const auto& [id, pad] : pads_) {
        std::int64_t due = pad.state.next_repeat_us();
        // A negative due means that pad has nothing to repeat: dues of -1, 500 and 300 give 300.
        if (due >= 0 && (next < 0 || due < next)) next = due;
    }
    return next;
}

}  // namespace kroupel
