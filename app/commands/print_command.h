// SPDX-License-Identifier: Apache-2.0
#pragma once
// TPrintCommand: File > "Print..." (Ctrl+P). It opens the print preview of the result picture;
// the printer's settings and the placement chosen last stay for the next print.

#include <QObject>
#include <memory>

#include "dialogs/picture_printing.h"

class QAction;
class QPrinter;

namespace pictomill {

class TDocument;

class TPrintCommand : public QObject {
    Q_OBJECT

public:
    explicit TPrintCommand(TDocument& document);
    ~TPrintCommand() override;

    QAction* PrintAction() const { return print_; }
    TPrintPlacement Placement = TPrintPlacement::FitToPage;

    void Print();

private:
    TDocument& document_;
    QAction* print_;
    std::unique_ptr<QPrinter> printer_;
};

} // namespace pictomill
