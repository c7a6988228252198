// SPDX-License-Identifier: Apache-2.0
#pragma once
// TParameterFileCommands: "Save parameters", "Load parameters" and "Reset parameters" on the
// parameter page.
//
// Saving writes the chosen effect, its five slider values, the brush set and the blank-canvas
// choice to a parameter file (.pmx, see session/parameter_file.h). Loading chooses the file's
// effect as its thumbnail would, then sets the sliders and options, and the preview follows; a
// file that cannot be used is named with the reason, and nothing changes. Resetting gives the
// chosen effect its default sliders and the options their first state (blank canvas ticked,
// oil-painting brushes).

#include <QObject>
#include <functional>

namespace pictomill {

class TDocument;

class TParameterFileCommands : public QObject {
    Q_OBJECT

public:
    explicit TParameterFileCommands(TDocument& document);

    // How the commands ask for file names; tests replace them. Empty: cancelled.
    std::function<QString(const QString& proposed)> AskSaveFileName;
    std::function<QString()> AskOpenFileName;

    // "Pictomill parameter files (*.pmx)"
    static QString Filter();

    void SaveParameters();
    // Returns whether a file was loaded.
    bool LoadParameters();
    void ResetParameters();

private:
    void UseStandardDialogs();

    TDocument& document_;
};

} // namespace pictomill
