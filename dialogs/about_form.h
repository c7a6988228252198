// SPDX-License-Identifier: Apache-2.0
#pragma once
// TAboutForm: "About Pictomill": the program's name and version, its licence, the project's web
// address, and the translators of each language, as the translation table credits them.

#include <QDialog>
#include <QList>

class QLabel;
class QTableWidget;

namespace pictomill {

// One language's credit: its name in itself, the translators, where to write to them.
struct TTranslatorCredit {
    QString Language;
    QString Translators;
    QString Address;
};

class TAboutForm : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* Licence = "Apache License 2.0";

    // version: "4.0.0"; address: the project's home page.
    TAboutForm(const QString& version, const QString& address,
               const QList<TTranslatorCredit>& credits, QWidget* parent = nullptr);

    QLabel* Heading() const { return heading_; }
    QLabel* LicenceLabel() const { return licence_; }
    QLabel* AddressLabel() const { return address_; }
    QTableWidget* Credits() const { return credits_; }

private:
    QLabel* heading_;
    QLabel* licence_;
    QLabel* address_;
    QTableWidget* credits_;
};

} // namespace pictomill
