// The login brake as a window sees it.
#pragma once

#include "platform/base/Bremse.h"

#include <chrono>
#include <functional>

class QWidget;

// The brake of a secret asked for in a window: before a try the window waits, disabled, for as
// long as the brake still asks; the outcome of the try is recorded.
namespace ui {

using Warten = std::function<void(std::chrono::milliseconds)>;

// warten does the waiting; empty: the window's events go on meanwhile.
void vorVersuchWarten(einweg::Bremse& bremse, QWidget* fenster, const Warten& warten);
void versuchErgebnis(einweg::Bremse& bremse, bool erfolgreich);

} // namespace ui
