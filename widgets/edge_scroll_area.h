// SPDX-License-Identifier: Apache-2.0
#pragma once
// TEdgeScrollArea: a scroll area of the side panel. Its content is exactly as wide as the panel,
// so a standing scroll bar would cover its right-hand edge: the vertical bar shows only while the
// pointer is within 50 units of the right edge, anywhere over the content. The wheel scrolls
// the content either way, and so does the keyboard focus moving to a control out of sight.

#include <QScrollArea>

namespace pictomill {

class TEdgeScrollArea : public QScrollArea {
    Q_OBJECT

public:
    explicit TEdgeScrollArea(QWidget* parent = nullptr);
    ~TEdgeScrollArea() override;

    static constexpr int ScrollBarZone = 50;

    void ScrollToTop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void ShowScrollBar(bool shown);
};

} // namespace pictomill
