#pragma once

#include <QWidget>

// A window that exists and is visible; windows that are not created yet count as hidden.
inline bool Shown(const QWidget* window) { return window && window->isVisible(); }
