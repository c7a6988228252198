// SPDX-License-Identifier: Apache-2.0
#include "cli/render_options.h"

#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <utility>

#include "cli/option_table.h"
#include "cli/shell_completion.h"
#include "effects/host/slider_values.h"
#include "effects/media/brush_sets.h"
#include "effects/media/repository.h"
#include "raster/bounded_read.h"
#include "raster/picture_file.h"
#include "raster/version.h"
#include "session/file_render.h"
#include "session/output_name.h"
#include "session/parameter_file.h"
#include "session/picture_formats.h"

namespace pictomill {

namespace {

// Turns the command line into a TRenderOptions, or into a text that is either an error or an
// answer such as the help. ParseRenderOptions goes through the words once, left to right, looks
// each option up in the option table and stores its value at once, so a later option overrides an
// earlier one. Sliders, file arguments and the names of the options given are collected beside the
// options. Finish then makes the checks that need the whole line and settles on a batch, one
// picture or a parameter file alone. ParameterSetOf and RunRecipe turn finished options into what
// saving and rendering take.
QString AvailableEffects() {
    QStringList names;
    for (const TEffectInfo& info : Effects())
        names << QStringLiteral("%1 (\"%2\")")
                     .arg(QLatin1String(info.ShortName), QLatin1String(info.Title));
    names << QStringLiteral("surface (the grey surface drawing)");
    return names.join(QStringLiteral(", "));
}

// "180,20" gives the point (180, 20). "180", "1,2,3" and "180," give null, the last because its
// empty second half is no number. Whether the point lies inside the picture is not checked here,
// as no picture has been opened yet.
std::optional<QPointF> Anchor(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    bool okX = false;
    bool okY = false;
    if (parts.size() != 2)
        return std::nullopt;
    const double x = parts[0].toDouble(&okX);
    const double y = parts[1].toDouble(&okY);
    if (!okX || !okY)
        return std::nullopt;
    return QPointF(x, y);
}

// A painted set by name; the custom set comes with --custom-brushes, not by name.
std::optional<TBrushSet> BrushSet(const QString& text) {
    const std::optional<TBrushSet> set = FindBrushSet(text);
    // A name that FindBrushSet does not know leaves the optional empty. That compares unequal to
    // Custom, so the empty result is passed on and the caller sees null in both cases.
    return set == TBrushSet::Custom ? std::nullopt : set;
}

// The whole text must be an integer: "85" passes, while "85%", "85.5" and a number too large for
// an int fail in toInt. The range is tested only after that, since a failed conversion yields 0.
std::optional<int> Quality(const QString& text) {
    bool ok = false;
    const int quality = text.toInt(&ok);
    return ok && quality >= 1 && quality <= 100 ? std::optional<int>(quality) : std::nullopt;
}

// There is a lower bound only: 0 and negative counts are refused, and any larger count that fits
// an int is passed on as given.
std::optional<int> Jobs(const QString& text) {
    bool ok = false;
    const int jobs = text.toInt(&ok);
    return ok && jobs >= 1 ? std::optional<int>(jobs) : std::nullopt;
}

// A name as the file system knows it. Qt takes a name that starts with ':' for one of the
// program's own resources, so such a file is named through the current folder instead.
QString FileSystemName(const QString& name) {
    // ":a.png" becomes "./:a.png", which names the same file but no longer starts with a colon.
    return name.startsWith(QLatin1Char(':')) ? QStringLiteral("./") + name : name;
}

// The most a parameter file read from a pipe is given; a real one is a few hundred bytes.
constexpr qsizetype LargestPipedParameterBytes = 64 * 1024;

// A parameter file. One that is a named pipe or a device is read from its descriptor, waiting
// with the interrupt in view, since its writer may never come.
TParameterSet ReadParameterFile(const QString& file) {
    // Missing names go to LoadParameterFile together with regular files and folders, so the loop
    // below deals only with something that exists and is none of these, such as a named pipe.
    const QFileInfo info(file);
    if (!info.exists() || info.isFile() || info.isDir())
        return LoadParameterFile(file);
    const int fd = OpenStreamFile(file, O_RDONLY);
    QByteArray text;
    char buffer[4096];
    for (;;) {
        try {
            WaitForDescriptor(fd, POLLIN, file);
        } catch (...) {
            // The descriptor is a plain int that nothing closes by itself, so it has to be closed
            // before the exception travels on.
            close(fd);
            throw;
        }
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // A read broken off by a signal is no failure. Going round again passes through
        // WaitForDescriptor first, so the interrupt is looked at before the next read.
        if (got < 0 && errno == EINTR)
            continue;
        // A read of 0 bytes is the end of the stream. The size is tested before the new bytes are
        // appended, so the text can pass the limit by one buffer: at exactly 65536 bytes another
        // 4096 are still taken, and with 69632 the loop ends. Reading then stops without an error,
        // and the parser gets what was collected.
        if (got <= 0 || text.size() > LargestPipedParameterBytes) {
            // errno is saved before close, which may overwrite it. It means something only after a
            // failed read, so the other ways out of the loop count as no error.
            const int error = got < 0 ? errno : 0;
            close(fd);
            if (error != 0)
                throw ParameterFileError(file, qt_error_string(error));
            break;
        }
        text.append(buffer, got);
    }
    // The parser is handed bare bytes and cannot know where they came from. Its reason is
    // therefore wrapped in a new error that carries the file's name.
    try {
        return ParseParameterFile(text);
    } catch (const ParameterFileError& error) {
        throw ParameterFileError(file, error.Reason());
    }
}

TParseResult Error(const QString& message) {
    return {std::nullopt, message, false};
}

// An answer carries no options, just like an error. The last field is what tells the two apart:
// true here, false in Error.
TParseResult Answer(const QString& text) {
    return {std::nullopt, text, true};
}

// The sliders given, the effect's defaults for the others, each as the window's slider would
// hold it (the fifth snapped to a whole number, all in single precision).
void SetSliders(TRenderOptions& options, const std::array<std::optional<double>, 5>& sliders) {
    // The effect must be one that FindEffect knows, because its defaults are looked up for every
    // slider, even one that was given. Call this only once the effect is final: a default taken
    // earlier would belong to whichever effect was named at that point.
    const TEffectInfo* info = FindEffect(options.Effect);
    for (size_t k = 0; k < sliders.size(); ++k)
        options.Sliders[k] = SnappedSliderValue(int(k), sliders[k].value_or(info->Defaults[k]));
}

// A parameter file's settings, as if each had been given as an option at this point.
void ApplyParameterSet(const TParameterSet& set, TRenderOptions& options,
                       std::array<std::optional<double>, 5>& sliders) {
    options.Effect = set.Effect;
    // A parameter file names an ordinary effect, so it cancels an earlier "--effect surface".
    options.SurfaceDrawing = false;
    // This replaces all five sliders, including those given before --params. With "--p1 10
    // --params a.pmx --p1 20" the file's value replaces 10, and 20 then replaces the file's.
    for (size_t k = 0; k < sliders.size(); ++k)
        sliders[k] = set.Sliders[k];
    // The file can ask for custom brushes, but the set holds no pictures for them. Finish checks
    // that --custom-brushes supplied some.
    options.Brushes = set.Brushes;
    options.StartFromBlankCanvas = set.StartFromBlankCanvas;
}

// OUTPUT's final name and how it is written: a stream in --format's format, or a file whose
// format its extension names. A name without an extension gets the format's, as in the window's
// save dialog; a device or a pipe never does. An extension no format is written by is a mistake
// in the command, like any other.
std::optional<QString> SettleOutput(TRenderOptions& options, const QString& output,
                                    bool formatGiven) {
    options.Output = output;
    options.OutputIsStream = IsStreamOutput(output);
    // Streams leave before any look at the extension, so a name under /dev/ neither gets one added
    // nor is refused for lacking one.
    if (options.OutputIsStream)
        return std::nullopt;
    // With the default format, "drawing" becomes "drawing.jpg". The extension comes from the
    // format here, so the two cannot disagree and the checks below are not needed.
    if (QFileInfo(output).suffix().isEmpty()) {
        options.Output = OutputFileName(output, options.Format);
        return std::nullopt;
    }
    if (!WrittenFormatOfFile(output))
        return QStringLiteral("%1: %2").arg(output, UnknownOutputFormatReason());
    // The two are compared as encoder formats, not as spellings of the extension. formatGiven
    // matters because Format holds a default even when --format was left out: without that test, a
    // plain "out.png" would be refused for clashing with jpg.
    if (formatGiven && WriteFormatFor(output) != EncoderFormat(options.Format))
        return QStringLiteral("--format %1 does not match the extension of %2")
            .arg(OutputSuffix(options.Format), output);
    return std::nullopt;
}

// The batch form: every positional argument is an input. Brushes are not guessed back from the
// end here, as they are for INPUT OUTPUT: the inputs go before --custom-brushes.
TParseResult FinishBatch(TRenderOptions options,
                         const std::array<std::optional<double>, 5>& sliders,
                         const QStringList& positional) {
    // The option to name in the messages below. When both were given, --output-dir is the one
    // named.
    const QString form =
        options.OutputDir.isEmpty() ? QStringLiteral("--name") : QStringLiteral("--output-dir");
    if (options.Preview)
        return Error(
            QStringLiteral("--preview renders one picture; it does not go with %1").arg(form));
    if (positional.contains(QLatin1String(StandardStreamName)))
        return Error(
            QStringLiteral("- (standard input) is one picture; it does not go with %1").arg(form));
    // --custom-brushes takes the file names that follow it, so "-o out --custom-brushes a.png
    // b.png" arrives here with two brushes and no input. The message therefore says where the
    // inputs belong.
    if (positional.isEmpty())
        return Error(QStringLiteral("%1 needs one or more INPUT pictures (put them before "
                                    "--custom-brushes)")
                         .arg(form));
    // An empty pattern means that --name was not given. The pattern is checked once here, before
    // any picture is rendered, rather than for each input.
    if (!options.NamePattern.isEmpty())
        if (const auto problem = OutputNamePatternProblem(options.NamePattern))
            return Error(QStringLiteral("--name: %1").arg(*problem));
    options.Inputs = positional;
    SetSliders(options, sliders);
    return {options, QString(), false};
}

// The name the options' effect goes by on the command line.
QString EffectName(const TRenderOptions& options) {
    return options.SurfaceDrawing ? QStringLiteral("surface")
                                  : QLatin1String(FindEffect(options.Effect)->ShortName);
}

// Whether an option given on the command line has any bearing on an effect: brushes only for an
// effect that paints with them, the canvas only for one that paints on it, a slider only where
// the effect has it. The surface drawing has none of them.
bool AppliesTo(const QString& option, const TEffectInfo& effect) {
    if (option == QLatin1String("--brushes") || option == QLatin1String("--custom-brushes"))
        return effect.ShowsBrushSets;
    if (option == QLatin1String("--paint-over"))
        return effect.ShowsBlankCanvasOption;
    // "--p3" has four characters and the digit 3, which gives index 2 into ParamLabels. Names of
    // another length give -1 and count as applicable, so the label array is never read for them. A
    // slider the effect lacks carries the label "N/A".
    const int slider = option.size() == 4 ? option[3].digitValue() - 1 : -1;
    return slider < 0 ||
           QLatin1String(effect.ParamLabels[std::size_t(slider)]) != QLatin1String("N/A");
}

// Short names need no test, because the parser records each option by its long name. The length
// test picks out --p1 to --p5 and leaves out longer names such as --preview and --params.
bool IsEffectOption(const QString& option) {
    return option == QLatin1String("--brushes") || option == QLatin1String("--custom-brushes") ||
           option == QLatin1String("--paint-over") ||
           (option.size() == 4 && option.startsWith(QLatin1String("--p")));
}

// An option given for an effect it does nothing for: most likely a mistake in the effect's name
// or a setting meant for another run, so it is named rather than silently ignored.
std::optional<QString> Inapplicable(const TRenderOptions& options, const QStringList& given) {
    // The effect is the one that holds after the whole line was read, so "--p3 50" may stand
    // before or after --effect. Only options typed by the user are in the given list: settings
    // that came from a parameter file are not objected to. With the surface drawing the pointer is
    // null, and every effect option is refused.
    const TEffectInfo* effect = options.SurfaceDrawing ? nullptr : FindEffect(options.Effect);
    for (const QString& option : given) {
        if (!IsEffectOption(option) || (effect && AppliesTo(option, *effect)))
            continue;
        // The message lists the effects that would accept the option, found by putting the same
        // question to each of them. The first option that does not fit ends the search, so one
        // mistake is reported at a time.
        QStringList takers;
        for (const TEffectInfo& info : Effects())
            if (AppliesTo(option, info))
                takers << QLatin1String(info.ShortName);
        return QStringLiteral("%1 does not apply to %2; it applies to %3")
            .arg(option, EffectName(options), takers.join(QStringLiteral(", ")));
    }
    return std::nullopt;
}

// "pencil1    Pencil Sketch 1", one line an effect, for --list-effects.
QString EffectList() {
    QString list;
    // The negative field width pads the name on its right to ten characters, which lines the
    // titles up in a column. A name longer than that is not cut.
    for (const TEffectInfo& info : Effects())
        list += QStringLiteral("%1 %2\n")
                    .arg(QLatin1String(info.ShortName), -10)
                    .arg(QLatin1String(info.Title));
    return list + QStringLiteral("%1 %2\n")
                      .arg(QStringLiteral("surface"), -10)
                      .arg(QStringLiteral("the grey surface drawing"));
}

// A word of the command line that is meant as an option: "-" alone is standard input or output.
bool IsOptionWord(const QString& word) {
    return word.size() > 1 && word.startsWith(QLatin1Char('-'));
}

// An option word split into its name and the value written into it: "--effect=pencil1" and
// "-epencil1" both give "--effect" with "pencil1". Null for a word that names no option.
struct TOptionWord {
    const TOptionSpec* Spec = nullptr;
    // Null when the word holds no value, which is not the same as an empty one: "--name=" gives an
    // empty string, and the next argument is then not taken in its place.
    std::optional<QString> Value;
};

TOptionWord ReadOptionWord(const QString& word) {
    if (word.startsWith(QLatin1String("--"))) {
        // The split is at the first '=', so a value may contain more of them: "--name=a=b" gives
        // "--name" with "a=b".
        const qsizetype equals = word.indexOf(QLatin1Char('='));
        if (equals < 0)
            return {FindRenderOption(word), std::nullopt};
        return {FindRenderOption(word.left(equals)), word.mid(equals + 1)};
    }
    // The first two characters are the option and the rest is its value: "-j4" gives --jobs with
    // "4". Short flags can therefore not be bundled into one word.
    const TOptionSpec* spec = FindRenderOption(word.left(2));
    if (word.size() == 2 || !spec)
        return {spec, std::nullopt};
    // A short flag takes nothing after it: "-q4" is no option.
    return spec->Value == TOptionValue::None ? TOptionWord{} : TOptionWord{spec, word.mid(2)};
}

// What the whole command line says, once every option is read: a batch, one picture, or only
// --save-params.
TParseResult Finish(TRenderOptions options, const std::array<std::optional<double>, 5>& sliders,
                    QStringList positional, const QStringList& given, bool formatGiven) {
    // Only a parameter file can lead here, since --custom-brushes fails by itself when it has no
    // pictures. The test waits until the end because the pictures may be given after --params.
    if (options.Brushes == TBrushSet::Custom && options.CustomBrushes.isEmpty())
        return Error(QStringLiteral("the parameter file asks for custom brushes; give their "
                                    "pictures with --custom-brushes"));
    // Made before the batch branch, so this check and the next two hold for a batch as well as for
    // one picture.
    if (const auto problem = Inapplicable(options, given))
        return Error(*problem);
    if (given.contains(QLatin1String("--anchor")) && !options.Preview)
        return Error(QStringLiteral("--anchor places the preview square; it goes with --preview"));
    if (!options.SaveParams.isEmpty() && options.SurfaceDrawing)
        return Error(QStringLiteral("--save-params: the surface drawing has no settings to save"));
    if (options.IsBatch())
        return FinishBatch(options, sliders, positional);
    // From here on the command is no batch. These options would have no effect, so they are
    // refused by name instead of being ignored.
    for (const char* batchOnly : {"--recursive", "--jobs", "--overwrite"})
        if (given.contains(QLatin1String(batchOnly)))
            return Error(QStringLiteral("%1 goes with --output-dir or --name")
                             .arg(QLatin1String(batchOnly)));
    // INPUT and OUTPUT may have been taken for brushes: they are the last two arguments.
    while (positional.size() < 2 && options.CustomBrushes.size() > 1)
        positional.prepend(options.CustomBrushes.takeLast());
    // Tested before the count of two below, which would refuse a command without pictures. The
    // sliders are still filled in, so that the saved file holds the effect's defaults for those
    // not given.
    if (positional.isEmpty() && !options.SaveParams.isEmpty()) {
        SetSliders(options, sliders);
        return {options, QString(), false}; // only the parameter file is written
    }
    // --sample counts as one of the two, so it is followed by OUTPUT alone. A third file is
    // refused as well as a missing one.
    if (positional.size() != 2)
        return Error(QStringLiteral("expected INPUT and OUTPUT"));
    if (options.SurfaceDrawing && options.Preview)
        return Error(QStringLiteral("the surface drawing has no preview"));
    options.Input = positional[0];
    if (const auto problem = SettleOutput(options, positional[1], formatGiven))
        return Error(*problem);
    SetSliders(options, sliders);
    return {options, QString(), false};
}

} // namespace

QString RenderUsage() {
    // The arguments fill the placeholders by number, not by where these stand in the text: %1 the
    // effects, %2 the readable formats, %3 the writable extensions, %4 the format names. They are
    // replaced in one call, so a percent sign inside an inserted list is left as it is. In the
    // text itself, a percent sign directly before a digit would be read as a placeholder, while
    // the one in "(39%)" is not.
    return QStringLiteral(
               "usage: pictomill-render [--params FILE] [-e NAME] [--p1 V] ... [--p5 V]\n"
               "                        [--preview] [--anchor X,Y] [--brushes SET]\n"
               "                        [--custom-brushes FILE...] [--paint-over] [--format F]\n"
               "                        [--quality N] [--strip-location | --strip-metadata]\n"
               "                        [--report json] [-q] [--timings] [--save-params FILE]\n"
               "                        INPUT OUTPUT\n"
               "       pictomill-render [the same options but --preview] [-o DIR]\n"
               "                        [--name PATTERN] [--recursive] [-j N] [--overwrite]\n"
               "                        INPUT...\n"
               "       pictomill-render [options] --save-params FILE\n"
               "       pictomill-render --list-effects | --completion SHELL | --version | --help\n"
               "\n"
               "Renders INPUT (a %2 file, --sample for the built-in\n"
               "sample picture, or - for standard input) with one effect and writes OUTPUT\n"
               "(%3; a name without an extension gets that of\n"
               "--format, .jpg by default; - is standard output, written in --format, and\n"
               "refused when that is a terminal).\n"
               "A photograph is turned upright as its EXIF orientation says; its EXIF and XMP\n"
               "(camera, date, copyright, place) are kept in the drawing unless\n"
               "--strip-location or --strip-metadata says otherwise. OUTPUT may not be INPUT.\n"
               "With --output-dir or --name, renders every INPUT, several pictures at a time,\n"
               "each exactly as a single run writes it, into DIR or beside each INPUT, and\n"
               "ends with a summary line.\n"
               "A value follows its option as the next argument or after '='\n"
               "(--effect=pencil1, -e pencil1).\n"
               "\n"
               "  --params FILE   the effect, sliders, brushes and canvas of a parameter file\n"
               "                  (.pmx) saved by the window; options after it override it\n"
               "  -e, --effect NAME\n"
               "                  %1; default pencil1\n"
               "                  (--list-effects lists them)\n"
               "  --p1 .. --p5 V  slider values 0..255 (fractions allowed) or percentages as\n"
               "                  the window shows them (39%); the fifth snaps to whole numbers\n"
               "                  as its slider does; the effect's defaults otherwise; only the\n"
               "                  sliders the effect has\n"
               "  --preview       render only the 280 x 280 preview square\n"
               "  --anchor X,Y    top-left corner of the preview square in the picture;\n"
               "                  default 180,20\n"
               "  --brushes SET   oil-painting, watercolor, crosshatching or oil-pastel\n"
               "                  (effects that paint with brushes)\n"
               "  --custom-brushes FILE...\n"
               "                  paint with brushes made from these pictures (at most 240)\n"
               "  --paint-over    paint over the picture instead of a blank canvas (effects\n"
               "                  that paint on a canvas)\n"
               "  --format F      %4 (TIFF with deflate); default jpg\n"
               "  --quality N     JPEG and WebP quality 1..100; default 90\n"
               "  --strip-location\n"
               "                  leave the GPS position out of the drawing's EXIF and XMP;\n"
               "                  camera and date stay\n"
               "  --strip-metadata\n"
               "                  leave the photograph's EXIF and XMP out altogether\n"
               "  --report json   one JSON object per picture on standard output (standard\n"
               "                  error when OUTPUT is -): input, output, effect,\n"
               "                  parameters, seconds, result and error\n"
               "  -q, --quiet     no progress bar and no batch summary\n"
               "  --timings       print decode, effect and encode times and the peak memory\n"
               "                  on standard error\n"
               "  --save-params FILE\n"
               "                  write the effect, sliders, brushes and canvas as a parameter\n"
               "                  file that the window and --params read; without INPUT, that\n"
               "                  is all that is done\n"
               "  -o, --output-dir DIR\n"
               "                  write one picture per INPUT into DIR (made if missing)\n"
               "  --name PATTERN  name each result by PATTERN: {stem} the INPUT's name without\n"
               "                  its extension, {effect} the effect, {ext} the format's\n"
               "                  extension (added when the pattern has none); a folder part is\n"
               "                  allowed; taken from DIR, or without --output-dir from each\n"
               "                  INPUT's folder: --name '{stem}-sketch' writes beside them\n"
               "  --recursive     INPUT folders are walked; their pictures go to the same\n"
               "                  folders under DIR, other files are left alone\n"
               "  -j, --jobs N    pictures rendered side by side, sharing N cores; default\n"
               "                  one per core\n"
               "  --overwrite     replace results already there; otherwise they are skipped\n"
               "                  (an INPUT is never replaced)\n"
               "  --list-effects  print each effect's name and title\n"
               "  --completion SHELL\n"
               "                  print the completion script for bash or zsh\n"
               "  --version       print the version\n"
               "  --              the arguments after it are files, even those that start\n"
               "                  with -\n"
               "\n"
               "Exit status: 0 written, 1 a picture could not be read, rendered or written,\n"
               "2 a mistake in the command (an unknown option, a value out of range, an\n"
               "option the effect does not take, OUTPUT that is INPUT or has no known\n"
               "extension, - on a terminal), 130 stopped by Ctrl-C.\n"
               "Ctrl-C stops the rendering, writes nothing and exits 130; in a batch the\n"
               "pictures already written stay. A batch exits 1 when any picture failed.\n")
        .arg(AvailableEffects(), ReadableFormatTitlesText(), WritableExtensionsText(),
             WritableFormatNamesText());
}

QString RenderVersion() {
    return QStringLiteral("pictomill-render %1").arg(QLatin1String(PictomillVersion));
}

// Names under /dev/ count by their spelling alone, whether they exist or not. Any other name is a
// stream only if something is there that is neither a file nor a folder, such as a named pipe. A
// name that does not exist yet is an ordinary file to be written.
bool IsStreamOutput(const QString& output) {
    if (output == QLatin1String(StandardStreamName) || output.startsWith(QLatin1String("/dev/")))
        return true;
    const QFileInfo info(output);
    return info.exists() && !info.isFile() && !info.isDir();
}

// The first mistake ends the pass, and so does an option that only asks for a text. "--help"
// therefore answers even when a later word is wrong, but not when an earlier one is. What depends
// on several options together is left to Finish, so that their order does not matter.
TParseResult ParseRenderOptions(const QStringList& arguments) {
    TRenderOptions options;
    // Kept apart from the format itself, because the default jpg and a typed "--format jpg" look
    // the same afterwards, and SettleOutput treats them differently.
    bool formatGiven = false;
    // Null means not given, which a number could not express, as 0 is a valid slider value. The
    // defaults are filled in at the end, when the effect is known.
    std::array<std::optional<double>, 5> sliders;
    QStringList positional;
    QStringList given;         // the options named, by their long names, in order
    bool optionsEnded = false; // after "--" every argument is a file, even one that starts with -

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        if (optionsEnded || !IsOptionWord(word)) {
            positional << FileSystemName(word);
            continue;
        }
        // Has to come before the table lookup, which would report "--" as an unknown option. Once
        // options have ended, a second "--" is taken as a file name.
        if (word == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        TOptionWord option = ReadOptionWord(word);
        // A long option is quoted without its value: "--efect=pencil1" is reported as '--efect'.
        // When there is no '=', indexOf gives -1 and left returns the whole word.
        if (!option.Spec)
            return Error(QStringLiteral("unknown option '%1'")
                             .arg(word.startsWith(QLatin1String("--"))
                                      ? word.left(word.indexOf(QLatin1Char('=')))
                                      : word));
        // The long name stands for both spellings from here on, so "-e" and "--effect" reach the
        // same branch below and are recorded alike.
        const QString arg = QLatin1String(option.Spec->Long);
        // Catches forms such as "--quiet=1". The short form "-q4" never gets this far, as
        // ReadOptionWord already returned no option for it.
        if (option.Spec->Value == TOptionValue::None && option.Value)
            return Error(QStringLiteral("%1 takes no value").arg(arg));
        given << arg;
        // The option's value: written into its word, or the next argument.
        auto value = [&]() -> std::optional<QString> {
            // The written value is handed out once and cleared. A branch must call this only once,
            // as a second call would take the next argument for a value.
            if (option.Value)
                return std::exchange(option.Value, std::nullopt);
            // Null at the end of the line. The branches below treat a missing value like a bad
            // one, so each option has one message for both.
            if (i + 1 >= arguments.size())
                return std::nullopt;
            // Advancing the loop's own index keeps the value from being read again as a word. The
            // argument is taken even if it starts with '-', which lets "--anchor -5,10" through.
            return arguments[++i];
        };
        if (arg == QLatin1String("--help"))
            return Answer(RenderUsage());
        if (arg == QLatin1String("--version"))
            return Answer(RenderVersion() + QLatin1Char('\n'));
        if (arg == QLatin1String("--list-effects"))
            return Answer(EffectList());
        if (arg == QLatin1String("--completion")) {
            const auto shell = value();
            const auto script = shell ? CompletionScript(*shell) : std::nullopt;
            if (!script)
                return Error(QStringLiteral("--completion takes bash or zsh"));
            return Answer(*script);
        }
        if (arg == QLatin1String("--preview")) {
            options.Preview = true;
        } else if (arg == QLatin1String("--paint-over")) {
            options.StartFromBlankCanvas = false;
        } else if (arg == QLatin1String("--quiet")) {
            options.Quiet = true;
        } else if (arg == QLatin1String("--timings")) {
            options.Timings = true;
        } else if (arg == QLatin1String("--strip-location")) {
            // Changes the choice only when nothing is stripped yet. Otherwise "--strip-metadata
            // --strip-location" would bring back the metadata that the first option removed, and
            // the result would depend on the order.
            if (options.Metadata == TMetadataChoice::Keep)
                options.Metadata = TMetadataChoice::NoLocation;
        } else if (arg == QLatin1String("--strip-metadata")) {
            options.Metadata = TMetadataChoice::None; // leaves the location out with the rest
        } else if (arg == QLatin1String("--sample")) {
            // Added without FileSystemName, which would turn a resource name starting with ':'
            // into a file of the current folder.
            positional << QLatin1String(SamplePicturePath); // stands where INPUT would
        } else if (arg == QLatin1String("--effect")) {
            const auto name = value();
            // The surface drawing is tested first because it is a flag of its own and not an entry
            // of Effects(). The flag is set anew by each --effect, so a later "--effect pencil1"
            // switches it off again.
            options.SurfaceDrawing =
                name && name->compare(QLatin1String("surface"), Qt::CaseInsensitive) == 0;
            if (options.SurfaceDrawing)
                continue;
            const TEffectInfo* info = name ? FindEffect(*name) : nullptr;
            if (!info)
                return Error(QStringLiteral("unknown effect '%1'; available: %2")
                                 .arg(name.value_or(QString()), AvailableEffects()));
            options.Effect = info->Id;
        } else if (arg.size() == 4 && arg.startsWith(QLatin1String("--p"))) {
            const auto text = value();
            const auto slider = text ? ParseSliderText(*text) : std::nullopt;
            if (!slider)
                return Error(QStringLiteral("%1 takes a number from 0 to 255, or a percentage "
                                            "such as 39%")
                                 .arg(arg));
            // "--p5" gives index 4. The table holds no four-character name starting with "--p"
            // other than --p1 to --p5, so the index stays within 0..4; a new option of that shape
            // would end up in this branch.
            sliders[size_t(arg[3].digitValue() - 1)] = slider;
        } else if (arg == QLatin1String("--anchor")) {
            const auto text = value();
            const auto anchor = text ? Anchor(*text) : std::nullopt;
            if (!anchor)
                return Error(QStringLiteral("--anchor takes X,Y, e.g. --anchor 180,20"));
            options.Anchor = *anchor;
        } else if (arg == QLatin1String("--brushes")) {
            const auto text = value();
            const auto set = text ? BrushSet(*text) : std::nullopt;
            if (!set)
                return Error(QStringLiteral("--brushes takes oil-painting, watercolor, "
                                            "crosshatching or oil-pastel"));
            options.Brushes = *set;
        } else if (arg == QLatin1String("--output-dir")) {
            const auto folder = value();
            // An empty folder, as from "--output-dir=", is refused because an empty OutputDir
            // stands for the option not being given.
            if (!folder || folder->isEmpty())
                return Error(QStringLiteral("--output-dir takes a folder"));
            options.OutputDir = FileSystemName(*folder);
        } else if (arg == QLatin1String("--name")) {
            const auto pattern = value();
            if (!pattern || pattern->isEmpty())
                return Error(QStringLiteral("--name takes a pattern such as '{stem}-sketch'"));
            // Stored as typed, without FileSystemName, since it is a pattern and not yet a file's
            // name. FinishBatch checks what it contains.
            options.NamePattern = *pattern;
        } else if (arg == QLatin1String("--jobs")) {
            const auto text = value();
            const auto jobs = text ? Jobs(*text) : std::nullopt;
            if (!jobs)
                return Error(QStringLiteral("--jobs takes a whole number of 1 or more"));
            options.Jobs = *jobs;
        } else if (arg == QLatin1String("--overwrite")) {
            options.Overwrite = true;
        } else if (arg == QLatin1String("--format")) {
            const auto text = value();
            const auto format = text ? OutputFormatNamed(*text) : std::nullopt;
            if (!format)
                return Error(QStringLiteral("--format takes %1").arg(WritableFormatNamesText()));
            options.Format = *format;
            formatGiven = true;
        } else if (arg == QLatin1String("--quality")) {
            const auto text = value();
            const auto quality = text ? Quality(*text) : std::nullopt;
            if (!quality)
                return Error(QStringLiteral("--quality takes a whole number from 1 to 100"));
            options.Quality = *quality;
        } else if (arg == QLatin1String("--recursive")) {
            options.Recursive = true;
        } else if (arg == QLatin1String("--report")) {
            const auto text = value();
            // A missing value is an empty optional, which is unequal to "json", so it takes the
            // same way out. The comparison is exact, and "JSON" is refused.
            if (text != QLatin1String("json"))
                return Error(QStringLiteral("--report takes json"));
            options.ReportJson = true;
        } else if (arg == QLatin1String("--save-params")) {
            const auto file = value();
            // Finish takes an empty SaveParams to mean that nothing is to be saved, so an empty
            // name would silently drop the request.
            if (!file || file->isEmpty())
                return Error(QStringLiteral("--save-params takes a file to write (.pmx)"));
            options.SaveParams = FileSystemName(*file);
        } else if (arg == QLatin1String("--params")) {
            const auto file = value();
            if (!file)
                return Error(QStringLiteral("--params takes a parameter file (.pmx)"));
            // The file is read during the pass, at the place where the option stands, which is
            // what lets later options override it. Both kinds of error become a message for the
            // user, so a bad parameter file is reported like any other mistake in the command.
            try {
                ApplyParameterSet(ReadParameterFile(FileSystemName(*file)), options, sliders);
            } catch (const ParameterFileError& error) {
                return Error(QString::fromUtf8(error.what()));
            } catch (const RasterError& error) {
                return Error(QString::fromStdString(error.what()));
            }
        } else if (arg == QLatin1String("--custom-brushes")) {
            // A value written into the word is only the first picture: "--custom-brushes=a.png
            // b.png" gives two. Giving the option again adds to the list.
            if (option.Value)
                options.CustomBrushes << FileSystemName(*option.Value);
            // Takes names up to the next option word, and "--" ends the list too. A lone "-" is
            // not an option word and is collected here, so in "--custom-brushes a.png - -" it is
            // Finish that turns the last two back into INPUT and OUTPUT.
            while (i + 1 < arguments.size() && !IsOptionWord(arguments[i + 1]))
                options.CustomBrushes << FileSystemName(arguments[++i]);
            if (options.CustomBrushes.isEmpty())
                return Error(QStringLiteral("--custom-brushes takes one or more picture files"));
            options.Brushes = TBrushSet::Custom;
        }
    }
    return Finish(std::move(options), sliders, positional, given, formatGiven);
}

// Expects options that came out of a successful parse, where the sliders hold their final values.
// The set records which kind of brushes is used but not the pictures of custom ones, so reading it
// back needs --custom-brushes again.
std::optional<TParameterSet> ParameterSetOf(const TRenderOptions& options) {
    if (options.SurfaceDrawing)
        return std::nullopt;
    return TParameterSet{options.Effect, options.Sliders, options.Brushes,
                         options.StartFromBlankCanvas};
}

TRunRecipe RunRecipe(const TRenderOptions& options) {
    TRunRecipe recipe;
    recipe.Effect = options.Effect;
    recipe.SurfaceDrawing = options.SurfaceDrawing;
    recipe.Preview = options.Preview;
    // The panel's values are given by position, so their order has to follow the order of its
    // fields. The custom brush pictures, the output format and the metadata choice are not part of
    // the recipe and have to be taken from the options.
    recipe.Panel = {options.Sliders, options.Anchor, options.StartFromBlankCanvas, options.Brushes};
    return recipe;
}

} // namespace pictomill
