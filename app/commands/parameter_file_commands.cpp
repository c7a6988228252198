// SPDX-License-Identifier: Apache-2.0
#include "app/commands/parameter_file_commands.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>

#include "app/panel/parameters_page.h"
#include "app/window/remembered_folders.h"
#include "app/commands/document.h"
#include "effects/effect_catalogue.h"
#include "session/parameter_file.h"

namespace pictomill {

// Sets the two file questions first, then ties the page's three buttons to the methods below. The
// questions are public members, so they can be replaced after construction without touching the
// connections.
TParameterFileCommands::TParameterFileCommands(TDocument& document)
    : QObject(&document.Window())
    , document_(document) {
    UseStandardDialogs();
    TParametersPage* page = &document.Parameters();
    connect(page->SaveParametersButton(), &QPushButton::clicked, this,
            &TParameterFileCommands::SaveParameters);
    connect(page->LoadParametersButton(), &QPushButton::clicked, this,
            &TParameterFileCommands::LoadParameters);
    connect(page->ResetParametersButton(), &QPushButton::clicked, this,
            &TParameterFileCommands::ResetParameters);
}

QString TParameterFileCommands::Filter() {
    return tr("Pictomill parameter files (*.%1)").arg(QLatin1String(ParameterFileSuffix));
}

void TParameterFileCommands::UseStandardDialogs() {
    // Both questions capture this, so a copy of either must not be called after this object is
    // gone.
    AskSaveFileName = [this](const QString& proposed) {
        QFileDialog dialog(&document_.Window(), tr("Save parameters"),
                           QDir(RememberedFolder(TFolderKind::Parameters)).filePath(proposed),
                           Filter());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Added by the dialog when the user types a name without a suffix, so "portrait" becomes
        // "portrait.pmx".
        dialog.setDefaultSuffix(QLatin1String(ParameterFileSuffix));
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        // value(0) gives an empty string for an empty list, which the caller treats as cancelled.
        const QString file = dialog.selectedFiles().value(0);
        RememberFolder(TFolderKind::Parameters, file);
        return file;
    };
    AskOpenFileName = [this] {
        const QString file =
            QFileDialog::getOpenFileName(&document_.Window(), tr("Load parameters"),
                                         RememberedFolder(TFolderKind::Parameters), Filter());
        RememberFolder(TFolderKind::Parameters, file);
        return file;
    };
}

// Gathers the page's current state into a TParameterSet and writes it in one call. The name is
// asked for before the state is read, and an empty answer ends the method without a message. The
// status note is reached only when the write threw no ParameterFileError.
void TParameterFileCommands::SaveParameters() {
    const TEffectInfo* effect = FindEffect(document_.CurrentEffect());
    if (!effect)
        return; // the page shows only once an effect is chosen
    const QString file = AskSaveFileName(QLatin1String(effect->Title) + QLatin1Char('.') +
                                         QLatin1String(ParameterFileSuffix));
    if (file.isEmpty())
        return;
    TParameterSet set;
    set.Effect = effect->Id;
    set.Sliders = document_.SliderValues();
    set.Brushes = document_.CheckedBrushSet();
    set.StartFromBlankCanvas = document_.StartFromBlankCanvas();
    try {
        SaveParameterFile(set, file);
    } catch (const ParameterFileError& error) {
        document_.ShowError(
            tr("The parameters could not be saved.\n%1").arg(QString::fromStdString(error.what())));
        return;
    }
    document_.ShowStatusNote(tr("Parameters saved to %1").arg(QDir::toNativeSeparators(file)));
}

// Works in two stages: reading, which may fail and touches only the local set, and applying, which
// starts once the read has succeeded. Cancelling and a failed read both return false, but only the
// failure shows a message.
bool TParameterFileCommands::LoadParameters() {
    const QString file = AskOpenFileName();
    if (file.isEmpty())
        return false;
    TParameterSet set;
    try {
        set = LoadParameterFile(file); // read whole and checked before anything changes
    } catch (const ParameterFileError& error) {
        document_.ShowError(tr("The parameters could not be loaded.\n%1")
                                .arg(QString::fromStdString(error.what())));
        return false;
    }
    // The effect comes first, so that the file's sliders and options are set on top of whatever
    // choosing an effect does to the page. In the other order that choice could replace the loaded
    // values.
    document_.EffectThumbnailClick(set.Effect);
    TParametersPage* page = &document_.Parameters();
    page->SetSliderValues(set.Sliders);
    page->SetCheckedBrushSet(set.Brushes);
    page->CheckBox1()->setChecked(set.StartFromBlankCanvas);
    document_.EnableUpdatePreviewTimer(); // also when every value was already as the file says
    return true;
}

// Keeps the chosen effect and takes the sliders from its catalogue entry, so the same button gives
// different values for different effects. The brush set and the check box are fixed here and do
// not depend on the effect. Without a chosen effect nothing changes.
void TParameterFileCommands::ResetParameters() {
    const TEffectInfo* effect = FindEffect(document_.CurrentEffect());
    if (!effect)
        return;
    TParametersPage* page = &document_.Parameters();
    page->SetSliderValues(effect->Defaults);
    page->SetCheckedBrushSet(TBrushSet::OilPainting);
    page->CheckBox1()->setChecked(true);
    document_.EnableUpdatePreviewTimer();
}

} // namespace pictomill
