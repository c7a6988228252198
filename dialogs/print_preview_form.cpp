// SPDX-License-Identifier: Apache-2.0
#include "dialogs/print_preview_form.h"

#include <QActionGroup>
#include <QComboBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace pictomill {

// Shows a picture as it will print and sends it to the printer. The preview widget asks for its
// page through paintRequested, and the handler answers with PrintPicture and the current
// placement_, so the screen and the paper share one drawing path. The printer and the picture are
// held by reference and must outlive the dialog.
TPrintPreviewForm::TPrintPreviewForm(QPrinter& printer, const TBitmap& picture,
                                     TPrintPlacement placement, QWidget* parent)
    : TFramelessDialog(parent, Qt::Dialog, TEnterKey::PressesButton)
    , printer_(printer)
    , picture_(picture)
    , placement_(placement) {
    setObjectName("PrintPreviewForm");
    setWindowTitle(tr("Print preview"));
    resize(900, 760);

    auto* bar = new QToolBar(this);
    bar->addWidget(placementBox_ = new QComboBox(bar));
    placementBox_->setObjectName("PlacementBox");
    placementBox_->addItem(tr("Fit to page"));
    placementBox_->addItem(tr("Size at 300 dpi"));
    // The index follows the order of the two addItem calls, which the change handler and
    // SetPlacement also rely on. It is set before the handler is connected, since SetPlacement
    // uses preview_, which does not exist yet.
    placementBox_->setCurrentIndex(placement == TPrintPlacement::FitToPage ? 0 : 1);

    bar->addSeparator();
    // An action group is exclusive by default, so checking one orientation unchecks the other.
    auto* orientation = new QActionGroup(this);
    QAction* portrait = bar->addAction(tr("Portrait"));
    QAction* landscape = bar->addAction(tr("Landscape"));
    for (QAction* action : {portrait, landscape}) {
        action->setCheckable(true);
        orientation->addAction(action);
    }
    (printer.pageLayout().orientation() == QPageLayout::Landscape ? landscape : portrait)
        ->setChecked(true);

    bar->addSeparator();
    QAction* print = bar->addAction(tr("Print..."));
    print->setObjectName("PrintButton");
    QAction* close = bar->addAction(tr("Close"));

    preview_ = new QPrintPreviewWidget(&printer, this);
    preview_->fitInView();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(preview_, 1);

    connect(preview_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* target) { PrintPicture(*target, picture_, placement_); });
    connect(placementBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        SetPlacement(index == 0 ? TPrintPlacement::FitToPage : TPrintPlacement::At300Dpi);
    });
    connect(portrait, &QAction::triggered, preview_, &QPrintPreviewWidget::setPortraitOrientation);
    connect(landscape, &QAction::triggered, preview_,
            &QPrintPreviewWidget::setLandscapeOrientation);
    connect(print, &QAction::triggered, this, &TPrintPreviewForm::PrintButtonClick);
    connect(close, &QAction::triggered, this, &QDialog::reject);
}

void TPrintPreviewForm::SetPlacement(TPrintPlacement placement) {
    placement_ = placement;
    // If this changes the index, the box's handler calls SetPlacement again. The inner call finds
    // the index already right, so the recursion stops there.
    placementBox_->setCurrentIndex(placement == TPrintPlacement::FitToPage ? 0 : 1);
    preview_->updatePreview();
}

void TPrintPreviewForm::PrintButtonClick() {
    // The dialog writes its choices into the same printer the preview paints on, so print() below
    // uses them.
    QPrintDialog dialog(&printer_, this);
    // One picture, one page: page ranges and copies of pages mean nothing here.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Emits paintRequested once more, which paints the picture with the placement now chosen.
    preview_->print();
    accept();
}

} // namespace pictomill
