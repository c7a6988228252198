// SPDX-License-Identifier: Apache-2.0
#pragma once
// TBusyIndicator: the spinning circle shown over the picture area while a full run works.

#include <QTimer>
#include <QWidget>

namespace pictomill {

class TBusyIndicator : public QWidget {
    Q_OBJECT

public:
    explicit TBusyIndicator(QWidget* parent = nullptr);
    // Shown and spinning, or hidden and stopped.
    void SetBusy(bool busy);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer timer_;
    int angle_ = 0;
};

} // namespace pictomill
