// SPDX-License-Identifier: Apache-2.0
#include "app/window/status_note.h"

namespace pictomill {

TStatusNote::TStatusNote(QWidget* parent)
    : QLabel(parent) {
    setObjectName("StatusNote");
    clear_.setSingleShot(true);
    clear_.setInterval(ShownMs);
    connect(&clear_, &QTimer::timeout, this, &QLabel::clear);
}

void TStatusNote::Show(const QString& text) {
    setText(text);
    setToolTip(text); // a long path may be cut at the bar's end
    clear_.start();
}

} // namespace pictomill
