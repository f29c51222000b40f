/*
 * Defines the engine's own key numbers and the text name of each key, so that code reading input
 * does not depend on SDL's codes. InputModule.cpp converts SDL keys into these values, partly by
 * arithmetic on their order, and InputScript.cpp parses key names into them. Changing the order
 * therefore affects more than this enum.
 */
#pragma once
#include "engine/core/EnumNames.h"

namespace vb {

// Keys the game and the developer tools read. Escape doubles as the phone's back key.
enum class KeyCode {
    // Zero is the "no key" value: it is what InputEvent starts with and what an unmapped SDL key
    // becomes.
    None = 0,
    Backspace, Tab, Return, Escape, Space, Delete,
    UpArrow, DownArrow, RightArrow, LeftArrow, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    // Digits, letters and F1 to F12 must each stay consecutive and in this order, because
    // FromSdlKey adds an offset to Alpha0, A or F1.
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    BackQuote,
    // Must stay last: the script parser accepts only values strictly between None and Count.
    Count
};

// A new key needs a pair here as well as in the enum. Count is left out because it is a bound, not
// a key.
VB_ENUM_NAMES(KeyCode, {KeyCode::None, "None"}, {KeyCode::Backspace, "Backspace"}, {KeyCode::Tab, "Tab"},
              {KeyCode::Return, "Return"}, {KeyCode::Escape, "Escape"}, {KeyCode::Space, "Space"},
              {KeyCode::Delete, "Delete"}, {KeyCode::UpArrow, "UpArrow"}, {KeyCode::DownArrow, "DownArrow"},
              {KeyCode::RightArrow, "RightArrow"}, {KeyCode::LeftArrow, "LeftArrow"}, {KeyCode::Home, "Home"},
              {KeyCode::End, "End"}, {KeyCode::PageUp, "PageUp"}, {KeyCode::PageDown, "PageDown"},
              {KeyCode::LeftShift, "LeftShift"}, {KeyCode::RightShift, "RightShift"},
              {KeyCode::LeftControl, "LeftControl"}, {KeyCode::RightControl, "RightControl"},
              {KeyCode::LeftAlt, "LeftAlt"}, {KeyCode::RightAlt, "RightAlt"}, {KeyCode::Alpha0, "Alpha0"},
              {KeyCode::Alpha1, "Alpha1"}, {KeyCode::Alpha2, "Alpha2"}, {KeyCode::Alpha3, "Alpha3"},
              {KeyCode::Alpha4, "Alpha4"}, {KeyCode::Alpha5, "Alpha5"}, {KeyCode::Alpha6, "Alpha6"},
              {KeyCode::Alpha7, "Alpha7"}, {KeyCode::Alpha8, "Alpha8"}, {KeyCode::Alpha9, "Alpha9"},
              {KeyCode::A, "A"}, {KeyCode::B, "B"}, {KeyCode::C, "C"}, {KeyCode::D, "D"}, {KeyCode::E, "E"},
              {KeyCode::F, "F"}, {KeyCode::G, "G"}, {KeyCode::H, "H"}, {KeyCode::I, "I"}, {KeyCode::J, "J"},
              {KeyCode::K, "K"}, {KeyCode::L, "L"}, {KeyCode::M, "M"}, {KeyCode::N, "N"}, {KeyCode::O, "O"},
              {KeyCode::P, "P"}, {KeyCode::Q, "Q"}, {KeyCode::R, "R"}, {KeyCode::S, "S"}, {KeyCode::T, "T"},
              {KeyCode::U, "U"}, {KeyCode::V, "V"}, {KeyCode::W, "W"}, {KeyCode::X, "X"}, {KeyCode::Y, "Y"},
              {KeyCode::Z, "Z"}, {KeyCode::F1, "F1"}, {KeyCode::F2, "F2"}, {KeyCode::F3, "F3"},
              {KeyCode::F4, "F4"}, {KeyCode::F5, "F5"}, {KeyCode::F6, "F6"}, {KeyCode::F7, "F7"},
              {KeyCode::F8, "F8"}, {KeyCode::F9, "F9"}, {KeyCode::F10, "F10"}, {KeyCode::F11, "F11"},
              {KeyCode::F12, "F12"}, {KeyCode::BackQuote, "BackQuote"})

}  // namespace vb
