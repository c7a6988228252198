// SPDX-License-Identifier: Apache-2.0
#include "dialogs/about_form.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pictomill {

// The widgets are children of the dialog, which deletes them with itself. They appear from top to
// bottom in the order in which they are added to the column.
TAboutForm::TAboutForm(const QString& version, const QString& address,
                       const QList<TTranslatorCredit>& credits, QWidget* parent)
    : QDialog(parent) {
    setObjectName("AboutForm");
    setWindowTitle(tr("About Pictomill"));
    auto* column = new QVBoxLayout(this);

    heading_ = new QLabel(QStringLiteral("Pictomill %1").arg(version), this);
    heading_->setObjectName("AboutHeading");
    QFont large = heading_->font();
    // The heading follows the font the label starts with: 10 points become 16.
    large.setPointSizeF(large.pointSizeF() * 1.6);
    large.setBold(true);
    heading_->setFont(large);
    column->addWidget(heading_);

    licence_ = new QLabel(tr("Licensed under the %1.").arg(QLatin1String(Licence)), this);
    licence_->setObjectName("AboutLicence");
    column->addWidget(licence_);

    // A link the desktop opens in the browser; the address is shown as it stands.
    address_ = new QLabel(this);
    address_->setObjectName("AboutAddress");
    address_->setTextFormat(Qt::RichText);
    // The label reads rich text, so the address is escaped both as the link's target and as its
    // text. Both go in through one arg call, so that a "%20" in the address is not taken for a
    // place to fill.
    address_->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                          .arg(address.toHtmlEscaped(), address.toHtmlEscaped()));
    address_->setOpenExternalLinks(true);
    column->addWidget(address_);

    column->addWidget(new QLabel(tr("Translations"), this));
    // The rows are all made here, so the loop below only fills cells.
    credits_ = new QTableWidget(int(credits.size()), 3, this);
    credits_->setObjectName("AboutCredits");
    credits_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    credits_->setSelectionMode(QAbstractItemView::NoSelection);
    credits_->verticalHeader()->hide();
    credits_->horizontalHeader()->hide();
    credits_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    credits_->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < credits.size(); ++row) {
        const TTranslatorCredit& credit = credits[row];
        int cell = 0;
        // cell runs through columns 0, 1 and 2 in the order of this list. The table takes
        // ownership of the items.
        for (const QString& text : {credit.Language, credit.Translators, credit.Address})
            credits_->setItem(row, cell++, new QTableWidgetItem(text));
    }
    credits_->setMinimumSize(560, 280);
    // The stretch of 1 gives the table the extra height when the dialog grows.
    column->addWidget(credits_, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    column->addWidget(buttons);
}

} // namespace pictomill
