// SPDX-License-Identifier: Apache-2.0
// The pictomill extension module (imported as pictomill._pictomill; the pictomill package
// re-exports it): the effect catalogue, rendering numpy arrays and files, and the renderer's
// loading and saving. Every render goes through the headless run the renderer uses, so a
// picture gets the very pixels pictomill-render gives it.

#include <QFileInfo>

#include "array_picture.h"
#include "effects/effect_catalogue.h"
#include "effects/media/brush_sets.h"
#include "image_argument.h"
#include "parameter_argument.h"
#include "pybind.h"
#include "python_run.h"
#include "qt_application.h"
#include "raster/metadata_choice.h"
#include "raster/file_name.h"
#include "raster/picture_file.h"
#include "render_settings.h"
#include "session/batch_output.h"
#include "session/file_render.h"
#include "session/parameter_file.h"
#include "session/picture_formats.h"

namespace py = pybind11;
using namespace pybind11::literals;
using namespace pictomill;

namespace {

// Turns Python calls into engine calls and engine failures into Python exceptions. The rendering
// functions pack their arguments into one TRenderArguments, parse that into settings and check the
// progress and cancel objects before any picture is converted or rendered, so a bad setting costs
// no rendering time. Arrays pass through ImageArgument and BitmapFromArray into a TBitmap and come
// back through ArrayFromBitmap; files are handed on by name. The module block at the end sets up
// Qt and the exception types first, then binds the functions to their Python names and argument
// defaults.
constexpr int SliderMinimum = 0;
// The same two bounds are reported for each slider of each effect, so every entry of "ranges" is
// the tuple (0, 255).
constexpr int SliderMaximum = 255;

// Builds new lists and dicts on each call, so a caller that edits the result changes its own copy
// alone and the next call gives the table's values again.
py::list EffectCatalogue() {
    py::list brushSets;
    // Written out by hand: a set added to TBrushSet appears in the catalogue only once it is named
    // here too, and this order is the order Python sees.
    for (TBrushSet set : {TBrushSet::OilPainting, TBrushSet::Watercolor, TBrushSet::Crosshatching,
                          TBrushSet::OilPastel, TBrushSet::Custom})
        brushSets.append(BrushSetName(set));
    py::list effects;
    for (const TEffectInfo& info : Effects()) {
        py::list names;
        py::list defaults;
        py::list ranges;
        for (size_t k = 0; k < info.ParamLabels.size(); ++k) {
            // A null label becomes an empty string instead of being left out, so names, defaults
            // and ranges stay equally long and index k means the same slider in all three (k = 0
            // is p1).
            names.append(info.ParamLabels[k] ? py::str(info.ParamLabels[k]) : py::str(""));
            defaults.append(info.Defaults[k]);
            ranges.append(py::make_tuple(SliderMinimum, SliderMaximum));
        }
        // The lists are copied into tuples, so the one brushSets list can serve every effect. An
        // effect without brush sets gets an empty tuple, not None, and callers can loop over it
        // without a test.
        py::dict effect("id"_a = info.ShortName, "title"_a = info.Title,
                        "parameters"_a = py::tuple(names), "defaults"_a = py::tuple(defaults),
                        "ranges"_a = py::tuple(ranges),
                        "brush_sets"_a = info.ShowsBrushSets ? py::tuple(brushSets) : py::tuple(),
                        "paint_over"_a = info.ShowsBlankCanvasOption);
        effects.append(effect);
    }
    return effects;
}

// Packs the settings for the parsers, so every caller goes through the same checks. All twelve
// parameters have one type: two swapped at a call still compile and only put a value under the
// wrong setting. A caller that lacks a setting passes py::none() in its place.
TRenderArguments Arguments(py::object effect, py::object p1, py::object p2, py::object p3,
                           py::object p4, py::object p5, py::object brushes,
                           py::object customBrushes, py::object paintOver, py::object previewAnchor,
                           py::object threads, py::object params) {
    // Filled by position, so this order must follow the fields of TRenderArguments, with the inner
    // braces holding the five sliders. The objects are moved along, which hands over their
    // references without counting them up and down.
    return {std::move(effect),
            {std::move(p1), std::move(p2), std::move(p3), std::move(p4), std::move(p5)},
            std::move(brushes),
            std::move(customBrushes),
            std::move(paintOver),
            std::move(previewAnchor),
            std::move(threads),
            std::move(params)};
}

// pybind11 matches the argument names to these parameters by position, so a parameter added or
// moved here must be added or moved in the m.def("render") list as well.
py::array_t<std::uint8_t> Render(const py::object& image, py::object effect, py::object p1,
                                 py::object p2, py::object p3, py::object p4, py::object p5,
                                 py::object brushes, py::object customBrushes, py::object paintOver,
                                 py::object previewAnchor, py::object threads, py::object progress,
                                 py::object cancel, const py::object& alpha,
                                 const py::object& channelOrder, py::object params) {
    // After this statement the moved arguments are empty handles; later code may use only image,
    // progress, cancel, alpha and channelOrder.
    const TRenderSettings settings = ParseRenderSettings(
        Arguments(std::move(effect), std::move(p1), std::move(p2), std::move(p3), std::move(p4),
                  std::move(p5), std::move(brushes), std::move(customBrushes), std::move(paintOver),
                  std::move(previewAnchor), std::move(threads), std::move(params)));
    // The watchers are checked here, before the picture is touched, so an unsuitable progress or
    // cancel object is refused at once and not in the middle of a rendering.
    const TRunWatchers watchers{std::move(progress), std::move(cancel)};
    CheckRunWatchers(watchers);
    // The layout that comes back carries the order the input is really in, which may differ from
    // channelOrder. For a PIL image with channel_order 'bgr' the input is read as RGB, while the
    // result below is still written with blue first.
    const TImageArgument input = ImageArgument(image, "image", channelOrder);
    // Worked out before rendering so that a bad alpha raises straight away. A grey H x W input has
    // 1 channel: alpha=True makes that 4, while None or False leaves it at 1. An RGBA input goes
    // from 4 to 3 with False.
    const TArrayLayout result = ResultLayout(input, alpha, channelOrder);
    // The pixels are copied into the bitmap, so what other Python threads do to the array after
    // this line does not reach the rendering.
    TBitmap source = BitmapFromArray(input.Array, "image", input.Layout.Order);
    // Height and width are taken from the rendered bitmap and only channels and order from result,
    // which is how a preview comes back in its own smaller size.
    return ArrayFromBitmap(RenderBitmap(std::move(source), settings, watchers), result);
}

// A file name as Python holds the file system's bytes: a str, undecodable bytes escaped as
// os.fsdecode escapes them (file_name.h keeps them the same way).
py::object PythonPath(const QString& name) {
    const QByteArray bytes = FileNameBytes(name);
    return py::module_::import("os").attr("fsdecode")(py::bytes(bytes.constData(), bytes.size()));
}

// A name no format is written by is a bad argument, as a bad setting is.
void CheckOutputName(const QString& output) {
    // Raises ValueError, not pictomill.Error, and both callers run it before any picture is read
    // or converted. RenderFile passes the name as OutputFileName returned it; Save passes the
    // caller's name unchanged.
    if (!WrittenFormatOfFile(output))
        throw py::value_error(output.toStdString() + ": " +
                              UnknownOutputFormatReason().toStdString());
}

// Fills in a job and leaves reading, rendering and writing to RenderFileWatched. The checks run in
// the order metadata, settings, watchers, file names, so with several bad arguments the first of
// these is the one reported.
py::object RenderFile(const py::object& input, const py::object& output, py::object effect,
                      py::object p1, py::object p2, py::object p3, py::object p4, py::object p5,
                      py::object brushes, py::object customBrushes, py::object paintOver,
                      py::object previewAnchor, py::object threads, bool overwrite,
                      py::object progress, py::object cancel, py::object params,
                      const std::string& metadata) {
    // An unknown word gives an empty optional, which is turned into a ValueError before anything
    // else is looked at.
    const std::optional<TMetadataChoice> choice =
        FindMetadataChoice(QString::fromStdString(metadata));
    // The words in this message are typed by hand, as they are in RenderFileDoc; a new metadata
    // choice has to be added in both.
    if (!choice)
        throw py::value_error("metadata must be 'keep', 'no-location' or 'none', not '" + metadata +
                              "'");
    const TRenderSettings settings = ParseRenderSettings(
        Arguments(std::move(effect), std::move(p1), std::move(p2), std::move(p3), std::move(p4),
                  std::move(p5), std::move(brushes), std::move(customBrushes), std::move(paintOver),
                  std::move(previewAnchor), std::move(threads), std::move(params)));
    // progress and cancel are empty after this move; the run reaches them through watchers alone.
    const TRunWatchers watchers{std::move(progress), std::move(cancel)};
    CheckRunWatchers(watchers);
    TFileRenderJob job;
    job.Input = PathArgument(input);
    // The finished name is kept in the job, because the same string is checked, written to and
    // returned. With the documented .jpg default, a caller who asks for 'out/cat' gets
    // 'out/cat.jpg' back.
    job.Output = OutputFileName(PathArgument(output));
    job.Replace = overwrite;
    job.Metadata = *choice;
    // Has to come after OutputFileName, so that a name given without an extension is judged by the
    // one it received.
    CheckOutputName(job.Output);
    // Input and output names, settings and watchers are complete by now; no argument check of this
    // function follows.
    const TFileRenderResult result = RenderFileWatched(job, settings, watchers);
    // Said as a warning of the caller's line (the module adds no Python frame of its own).
    if (!result.Note.isEmpty())
        py::module_::import("warnings").attr("warn")(result.Note.toStdString());
    // Reached after any warning was given, so a note is shown whatever the outcome. If the
    // caller's warnings filter turns warnings into errors, warn raises and neither return below is
    // reached.
    if (result.Outcome != TFileRenderOutcome::Written)
        return py::none();
    // Returns the completed name and not the argument, so the caller can open the file without
    // working out the extension again.
    return PythonPath(job.Output);
}

// The settings' checks alone, for a caller that sends them elsewhere (the Dask tasks).
void CheckSettings(py::object effect, py::object p1, py::object p2, py::object p3, py::object p4,
                   py::object p5, py::object brushes, py::object customBrushes,
                   py::object paintOver, py::object threads, py::object params) {
    // The parsed settings are thrown away, since only an exception matters here. The first
    // py::none() fills the place of previewAnchor, which this function does not take.
    ParseRenderSettings(Arguments(std::move(effect), std::move(p1), std::move(p2), std::move(p3),
                                  std::move(p4), std::move(p5), std::move(brushes),
                                  std::move(customBrushes), std::move(paintOver), py::none(),
                                  std::move(threads), std::move(params)));
}

// Goes from file to parameter set to dict, so Python receives plain settings that can be passed
// back as params.
py::dict ReadParams(const py::object& path) {
    return ParameterDict(LoadParameterFile(PathArgument(path)));
}

// Takes no custom brushes, preview anchor or thread count; the None values passed below mark these
// as not given.
void WriteParams(const py::object& path, py::object effect, py::object p1, py::object p2,
                 py::object p3, py::object p4, py::object p5, py::object brushes,
                 py::object paintOver, py::object params) {
    const QString file = PathArgument(path);
    // Parsing ends before the file is written, so a bad setting raises while an earlier file of
    // that name is still untouched.
    const TParameterSet set = ParseParameterSet(
        Arguments(std::move(effect), std::move(p1), std::move(p2), std::move(p3), std::move(p4),
                  std::move(p5), std::move(brushes), py::none(), std::move(paintOver), py::none(),
                  py::none(), std::move(params)));
    SaveParameterFile(set, file);
}

// Returns the default TArrayLayout, hence always H x W x 4 in RGBA order, for grey and opaque
// files too.
py::array_t<std::uint8_t> Load(const py::object& path) {
    // The path is a Python object and must become a QString while the GIL is held; the block below
    // works with the QString alone.
    const QString file = PathArgument(path);
    // Declared outside the block so that the picture outlives the stretch without the GIL.
    TBitmap picture;
    {
        // Lets other Python threads run while the file is decoded. The lock is taken back when the
        // block ends, also when LoadPicture throws, so both ArrayFromBitmap and the exception
        // translator run with the GIL held.
        const py::gil_scoped_release released;
        picture = LoadPicture(file);
    }
    return ArrayFromBitmap(picture);
}

// Checks the plain arguments before converting the picture, so a wrong quality or file name is
// reported without a copy of the pixels being made.
void Save(const py::object& image, const py::object& path, int quality,
          const py::object& channelOrder) {
    const QString file = PathArgument(path);
    // Applies to every format, including those that ignore quality: 101 is refused for a .png as
    // well. Both ends, 0 and 100, are allowed.
    if (quality < 0 || quality > 100)
        throw py::value_error("quality must lie in 0..100, not " + std::to_string(quality));
    CheckOutputName(file);
    const TImageArgument input = ImageArgument(image, "image", channelOrder);
    // Copies the pixels out of the Python array, which is what lets the writing below go on
    // without the GIL.
    const TBitmap picture = BitmapFromArray(input.Array, "image", input.Layout.Order);
    // Must stay below input: locals are destroyed in reverse order, so the GIL is taken back first
    // and the array reference in input is dropped with it held. No Python object may be used after
    // this line.
    const py::gil_scoped_release released;
    // Staging and committing are separate steps, so a failure while the picture is being staged
    // comes before the named file is replaced. The empty braces leave the second save setting at
    // its default.
    StagePicture(picture, file, TSaveSettings{quality, {}}).Commit();
}

// Gives a tuple so that the module's constants cannot be changed in place; the order of the names
// is kept.
py::tuple FormatNames(const QStringList& names) {
    py::list list;
    for (const QString& name : names)
        list.append(name.toStdString());
    return py::tuple(list);
}

// "'jpg', 'png', 'webp' or 'tif'".
std::string FormatChoices() {
    // Built from the table of writable extensions, so the error text follows it when a format is
    // added.
    QStringList quoted;
    for (const QString& extension : WritableExtensions())
        quoted << QLatin1Char('\'') + extension + QLatin1Char('\'');
    // Takes the last name off so that it can follow "or". From four names, three are joined with
    // commas and 'tif' comes after. The list must not be empty here, and the wording needs at
    // least two names.
    const QString last = quoted.takeLast();
    return (quoted.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last).toStdString();
}

// Works out a name and renders nothing, so a caller can learn where a batch result will go
// beforehand.
py::object OutputPath(const py::object& input, const py::object& folder,
                      const std::string& format) {
    const std::optional<TOutputFormat> chosen = OutputFormatNamed(QString::fromStdString(format));
    if (!chosen)
        throw py::value_error("format must be " + FormatChoices() + ", not '" + format + "'");
    // BatchOutputPath takes the folder first and the input second, the reverse of this function's
    // own order.
    return PythonPath(BatchOutputPath(PathArgument(folder), PathArgument(input), *chosen));
}

// This text is what help(render) shows, and its figures and lists are typed by hand. A new brush
// set, another slider range or a changed default needs an edit here as well as in the code.
constexpr const char* RenderDoc = R"(Renders a picture with one effect and returns the result.

The result has the very pixels pictomill-render gives the same picture with the same
settings, in the shape the picture came in: grey in, grey out; RGB in, RGB out; RGBA in,
RGBA out (alpha= asks otherwise). The GIL is released while the picture renders, so Python
threads render side by side.

Arguments:
    image: the picture: a numpy array of uint8, H x W (grey), H x W x 3 (RGB) or H x W x 4
        (RGBA, straight alpha), in any memory order (slices and transposed views are fine);
        a PIL image (any 8-bit mode; palette, CMYK and the like are converted to RGB, or to
        RGBA when they have transparency); or anything numpy.asarray takes that gives such
        an array (__array_interface__, the buffer protocol).
    effect: an effect's id or title, as effects() lists them ('pencil1', 'Painting 2'),
        or 'surface' for the grey surface drawing; None for params' effect, or 'pencil1'.
    p1 .. p5: the effect's five slider values, numbers 0..255 (fractions allowed); None
        takes params' value, or the effect's default (effects() lists them).
    brushes: the brush set Painting 2 paints with: 'oil-painting' (the default),
        'watercolor', 'crosshatching', 'oil-pastel', or 'custom' with custom_brushes.
    custom_brushes: a list of picture files (at most 240 are used) to make brushes of;
        each picture's alpha is a brush's shape. Selects the custom set.
    paint_over: paint over the picture instead of on a blank canvas (the paintings).
    preview_anchor: (x, y) renders only the 280 x 280 preview square whose top-left corner
        lies at (x, y) in the picture, and returns that square; None renders the whole.
    threads: the threads each parallel pass may use (1 to 1048576); None for one per core.
        Renders running side by side share the smallest number asked.
    progress: a callable taking the percentage done (an int 0..100), called from the
        rendering thread with the GIL held each time the figure rises; None for no reports.
        An exception it raises stops the rendering and is raised again here.
    cancel: an object with is_set(), such as a threading.Event, polled while the picture
        renders (about twenty times a second, and at each progress report); once set, the
        rendering stops and pictomill.Cancelled is raised. On the main thread Ctrl-C stops
        it as well (KeyboardInterrupt).
    alpha: None gives the input's channels; True always gives H x W x 4 RGBA, the whole of
        what the renderer draws (a grey picture's drawing too); False drops alpha, each
        pixel keeping its straight colour (H x W x 3, or H x W for a grey picture).
    channel_order: 'rgb', or 'bgr' for OpenCV's arrays: the input's colours are read in
        that order and the result's written in it (BGRA with alpha). A PIL image is RGB
        whatever it says; it then orders the result only.
    params: a parameter file (.pmx, as the window and pictomill-render --params read it)
        or what load_params() returns: the effect, sliders, brushes and paint_over it holds
        stand for those left None here. An effect other than its own is refused.

Returns:
    a numpy uint8 array, whatever the image was (a PIL image too): H x W, H x W x 3 or
    H x W x 4 as above (280 x 280 for a preview). Grey is the drawing's luma (BT.601
    weights, as PIL's convert("L")).

Raises:
    ValueError: bad settings, or an image that is not such a picture.
    pictomill.Cancelled: cancel was set.
    pictomill.Error: the rendering failed, a custom brush picture or the parameter file
        could not be read.
)";

// Refers to render() for the shared arguments, so those are described once. The default named for
// metadata must agree with the one in the m.def of render_file.
constexpr const char* RenderFileDoc =
    R"(Renders a picture file and writes the result, as pictomill-render INPUT OUTPUT does.

The input is read as the renderer reads it (JPEG, PNG, WebP, TIFF or BMP; a damaged file
is refused before it is decoded; turned upright as its EXIF orientation says, its colours
made sRGB). The output is written as the renderer writes it, byte for byte the same file:
its format by its extension (.jpg at quality 90, .png, .webp or .tif; a name without an
extension gets .jpg), stamped with 300 dpi, keeping the photograph's EXIF and XMP (camera,
date, place) as metadata says, and tagged sRGB when the photograph had a colour profile. It
is written beside its name and then renamed over it: an earlier file of that name survives
any failure, and a reader never sees half a picture. An output that is the input itself (the same name,
'./' before it, a link to it, or the input's name without its extension) is refused and the
photograph left untouched.
A photograph whose XMP is too costly to read is drawn without it, and a UserWarning
naming the file says so.

Arguments:
    input, output: file names (str, bytes or os.PathLike).
    overwrite: when False and output exists, nothing is rendered and None is returned.
    metadata: what the drawing keeps of the photograph's EXIF and XMP: 'keep' (all, the
        default), 'no-location' (all but the GPS position, as pictomill-render
        --strip-location) or 'none' (nothing, as --strip-metadata).
    effect, p1 .. p5, brushes, custom_brushes, paint_over, preview_anchor, threads,
    progress, cancel, params: as for render().

Returns:
    the name of the file written, or None when it existed and overwrite was False.

Raises:
    ValueError: bad settings or metadata, or an output name with no known picture format.
    pictomill.Cancelled: cancel was set; nothing was written.
    pictomill.Error: the output is the input itself, the input could not be read, the
        rendering failed, or the output could not be written; the message names the file
        and the reason, as the renderer's does.
)";

constexpr const char* LoadDoc = R"(Reads a picture file as the renderer reads it.

JPEG, PNG, WebP, TIFF or BMP; a damaged file (cut short, failing its checksums, or claiming
more pixels than its data holds) is refused before it is decoded; the picture is turned
upright as its EXIF orientation says, colours are made sRGB, and a picture with a side over
8192 pixels is scaled down to 8192, as the renderer does.

Arguments:
    path: the file name (str, bytes or os.PathLike).

Returns:
    an H x W x 4 RGBA uint8 array (straight alpha; 255 throughout for a photograph).

Raises:
    pictomill.Error: the file cannot be read or is not a sound picture; the message names
        the file and the reason.
)";

// The default quality is given here as a figure, while the binding takes it from
// DefaultPictureQuality; a change of that constant has to be repeated here.
constexpr const char* SaveDoc = R"(Writes a picture file as the renderer writes its output.

The format follows the name's extension: JPEG (.jpg, .jpeg) or WebP (.webp) at the given
quality, PNG (.png), TIFF (.tif, .tiff, deflate-compressed) or BMP (.bmp). JPEG, PNG and
TIFF files are stamped with 300 dpi. An array carries no metadata, so none is written. The
file is written beside its name and renamed over it, so an earlier file of that name
survives any failure.

Arguments:
    image: a picture as render() takes it: an H x W, H x W x 3 (RGB) or H x W x 4 (RGBA)
        uint8 array, a PIL image, or what numpy.asarray makes such an array of.
    path: the file name (str, bytes or os.PathLike).
    quality: JPEG and WebP quality 0..100; 90, the renderer's, by default. Other formats
        ignore it.
    channel_order: 'rgb', or 'bgr' for OpenCV's arrays, as for render().

Raises:
    ValueError: a bad image or quality, or a name with no known picture format.
    pictomill.Error: the file could not be written; the message names it and the reason.
)";

// These names are the dict keys EffectCatalogue writes; renaming one there without this text
// leaves the help wrong.
constexpr const char* EffectsDoc = R"(The effects, in the gallery's order, as a list of dicts:

    id          the short name render() takes ('pencil1')
    title       the name the gallery shows ('Pencil Sketch 1')
    parameters  the labels of the five sliders p1 .. p5
    defaults    the sliders' default values
    ranges      each slider's (lowest, highest) value
    brush_sets  the brush sets the effect paints with (empty when it has none)
    paint_over  whether paint_over applies to it
)";

constexpr const char* OutputPathDoc =
    R"(Where a batch writes the result of input: output_dir/NAME.jpg (or the format's).

NAME is the input's file name without its last extension, as pictomill-render --output-dir
names its outputs. format is one of WRITTEN_FORMATS: 'jpg', 'png', 'webp' or 'tif'
('jpeg' and 'tiff' too).

Raises:
    ValueError: a format no picture is written in.
)";

void RegisterErrors(py::module_& m) {
    // Static because the translator below uses it long after this function has returned. A
    // translator is a plain function pointer, so its lambda can capture nothing and can reach only
    // static objects.
    static const py::exception<TRunFailed> error =
        py::register_exception<TRunFailed>(m, "Error", PyExc_Exception);
    error.attr("__doc__") = "A rendering, or a picture file's reading or writing, failed; the "
                            "message says why and names the file.";
    // Has Error as its base class, so "except pictomill.Error" catches a cancelled run too. Python
    // code that treats the two differently must name Cancelled first.
    const py::exception<TRunCancelled> cancelled =
        py::register_exception<TRunCancelled>(m, "Cancelled", error.ptr());
    cancelled.attr("__doc__") = "The rendering was cancelled (render's cancel was set).";
    // Maps two further engine exceptions to pictomill.Error, so Python callers meet one type for
    // reading, writing and parameter file failures.
    py::register_exception_translator([](std::exception_ptr raised) {
        try {
            // Rethrowing is the way to learn the type behind an exception_ptr. A type not caught
            // below leaves this function again, and pybind11 then tries its other translators;
            // that is how py::value_error still arrives as ValueError.
            if (raised)
                std::rethrow_exception(raised);
        } catch (const RasterError& failure) {
            // Keeps the engine's own message, which becomes the text of the Python exception.
            PyErr_SetString(error.ptr(), failure.what());
        } catch (const ParameterFileError& failure) {
            PyErr_SetString(error.ptr(), failure.what());
        }
    });
}

} // namespace

// Runs when Python first imports the module. The name must match the built library's file name,
// because Python looks for an init function made from it.
PYBIND11_MODULE(_pictomill, m) {
    m.doc() = "Pictomill's effects on numpy arrays and picture files.";
    // Comes first, so the Qt application is there before Python can call any function bound below.
    EnsureQtApplication();
    RegisterErrors(m);

    m.def("effects", &EffectCatalogue, EffectsDoc);
    // None for effect and paint_over means "not given": params, or else the defaults, fill it.
    m.def("render", &Render, RenderDoc, "image"_a, "effect"_a = py::none(), "p1"_a = py::none(),
          "p2"_a = py::none(), "p3"_a = py::none(), "p4"_a = py::none(), "p5"_a = py::none(),
          "brushes"_a = py::none(), "custom_brushes"_a = py::none(), "paint_over"_a = py::none(),
          "preview_anchor"_a = py::none(), "threads"_a = py::none(), "progress"_a = py::none(),
          "cancel"_a = py::none(), py::kw_only(), "alpha"_a = py::none(), "channel_order"_a = "rgb",
          "params"_a = py::none());
    // What follows py::kw_only() must be passed by name, so options can be added there without
    // shifting the positional ones. Names and defaults must stand in the order of RenderFile's
    // parameters.
    m.def("render_file", &RenderFile, RenderFileDoc, "input"_a, "output"_a, "effect"_a = py::none(),
          "p1"_a = py::none(), "p2"_a = py::none(), "p3"_a = py::none(), "p4"_a = py::none(),
          "p5"_a = py::none(), "brushes"_a = py::none(), "custom_brushes"_a = py::none(),
          "paint_over"_a = py::none(), "preview_anchor"_a = py::none(), "threads"_a = py::none(),
          "overwrite"_a = true, "progress"_a = py::none(), "cancel"_a = py::none(), py::kw_only(),
          "params"_a = py::none(), "metadata"_a = "keep");
    // Apart from params nothing has a default, so the calling code must state each setting, with
    // None for one that was not given.
    m.def("_check_settings", &CheckSettings,
          "Raises ValueError for settings render_file would refuse.", "effect"_a, "p1"_a, "p2"_a,
          "p3"_a, "p4"_a, "p5"_a, "brushes"_a, "custom_brushes"_a, "paint_over"_a, "threads"_a,
          "params"_a = py::none());
    m.def("_read_params", &ReadParams, "The settings of a parameter file, as a dict.", "path"_a);
    // No argument has a default, and custom brushes and threads are missing on purpose of the
    // signature: WriteParams has no parameters for them.
    m.def("_write_params", &WriteParams, "Writes a parameter file of the settings.", "path"_a,
          "effect"_a, "p1"_a, "p2"_a, "p3"_a, "p4"_a, "p5"_a, "brushes"_a, "paint_over"_a,
          "params"_a);
    m.def("load", &Load, LoadDoc, "path"_a);
    // quality may be passed by position, channel_order only by name.
    m.def("save", &Save, SaveDoc, "image"_a, "path"_a, "quality"_a = DefaultPictureQuality,
          py::kw_only(), "channel_order"_a = "rgb");
    // The C++ parameter folder is called output_dir in Python; keyword callers depend on the names
    // given here, not on those in the function.
    m.def("output_path", &OutputPath, OutputPathDoc, "input"_a, "output_dir"_a, "format"_a = "jpg");
    // Taken once at import from the same list FormatChoices quotes, so the constant and the error
    // message of output_path name the same formats.
    m.attr("WRITTEN_FORMATS") = FormatNames(WritableExtensions());
    m.attr("READ_EXTENSIONS") = FormatNames(ReadableExtensions());
}
