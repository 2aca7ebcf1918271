#pragma once

#include <QWidget>
#include <memory>

#include "components/Control.h"

// What stands behind a windowed control: its widget.
struct TWinControl::NativeWidget {
    explicit NativeWidget(std::unique_ptr<QWidget> w) : widget(std::move(w)) {}
    std::unique_ptr<QWidget> widget;
};
