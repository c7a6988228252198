// SPDX-License-Identifier: Apache-2.0
#include "cli/json_report.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "effects/media/brush_sets.h"

namespace pictomill {

namespace {

QJsonObject Parameters(const TRenderOptions& options) {
    QJsonObject parameters;
    for (int k = 0; k < 5; ++k)
        parameters.insert(QStringLiteral("p%1").arg(k + 1), options.Sliders[std::size_t(k)]);
    parameters.insert(QStringLiteral("brushes"), QLatin1String(BrushSetName(options.Brushes)));
    parameters.insert(QStringLiteral("start-from-blank-canvas"), options.StartFromBlankCanvas);
    return parameters;
}

QString EffectName(const TRenderOptions& options) {
    if (options.SurfaceDrawing)
        return QStringLiteral("surface");
    return QLatin1String(FindEffect(options.Effect)->ShortName);
}

} // namespace

QByteArray JsonReportLine(const TRenderOptions& options, const TPictureOutcomeLine& outcome) {
    QJsonObject line;
    line.insert(QStringLiteral("input"), outcome.Input);
    line.insert(QStringLiteral("output"), outcome.Output);
    line.insert(QStringLiteral("effect"), EffectName(options));
    line.insert(QStringLiteral("parameters"), Parameters(options));
    line.insert(QStringLiteral("seconds"), qRound(outcome.Seconds * 1000) / 1000.0);
    line.insert(QStringLiteral("result"), outcome.Result);
    if (!outcome.Error.isEmpty())
        line.insert(QStringLiteral("error"), outcome.Error);
    return QJsonDocument(line).toJson(QJsonDocument::Compact);
}

void PrintJsonReport(const TRenderOptions& options, const TPictureOutcomeLine& outcome) {
    const bool pictureOnStdout =
        !options.IsBatch() && options.Output == QLatin1String(StandardStreamName);
    std::FILE* out = pictureOnStdout ? stderr : stdout;
    std::fprintf(out, "%s\n", JsonReportLine(options, outcome).constData());
    std::fflush(out);
}

} // namespace pictomill
