/*
 * Lets the user compose a title picture from a header, text lines, an outline flag and a
 * background, with a live preview. An edit of the text or the flag runs Render, which packs the
 * fields, the macro rows and the background into a RenderInput; the picture that comes back is
 * kept in i_mixer and shown through l_mixer. Titler.ini carries the title from one showing to the
 * next: FormShow loads it and done() saves it. The template buttons use the same LoadTemplate and
 * SaveTemplate with files the user picks. FrameAspect and ShowGuides are read at each Render, so a
 * change to them shows after the next one.
 */
#include "export/title_editor_window.h"

#include "core/frame_buffers.h"
#include "core/image_file_io.h"
#include "core/ini_file.h"
#include "core/my_dialogs.h"
#include "export/title_slate.h"
#include "model/program_state.h"
#include "model/startup.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Must equal the height that titleslate::FrameWidth multiplies by, or the preview no longer has
// the shape of FrameAspect. An aspect of 1.25 gives 720 x 576.
constexpr int kPanelHeight = 576;

void Tell(const QString& text)
{
    myDialogs::MessageDlgWithForm(text, myDialogs::mtError, myDialogs::mbOKOnly, model::PublishMessageForm, 0);
}

// A background picture, or a null image when the file is missing or cannot be read.
QImage LoadBackground(const QString& path, QString* error = nullptr)
{
    QImage picture;
    // Checked before decoding, so a missing, empty or oversized file is never handed to the image
    // reader. An empty path ends here too, which is how a title without a background gets its null
    // image.
    if (const QString refused = titleslate::BackgroundFileRefusal(path); !refused.isEmpty()) {
        if (error)
            *error = refused;
        return {};
    }
    const ImageFileIO::Result r = ImageFileIO::LoadImageFile(picture, path);
    if (!r.ok()) {
        if (error)
            *error = r.error;
        return {};
    }
    return picture;
}

}  // namespace

Tf_titler::Tf_titler(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_titler");
    setWindowTitle("Zoetrix - Leading Title Editor ");
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowState(Qt::WindowMaximized);

    // area_ has no layout of its own; FormResize places p_titler inside it by hand.
    area_ = new QWidget(this);
    p_titler = new QWidget(area_);
    p_titler->setObjectName("p_titler");
    l_mixer = new QLabel(p_titler);
    l_mixer->setObjectName("i_mixer");

    p_bottom = new QWidget(this);
    lv_macros = new QTreeWidget(p_bottom);
    lv_macros->setObjectName("lv_macros");
    lv_macros->setHeaderLabels({"Macro", "Description", "Current value"});
    lv_macros->setRootIsDecorated(false);
    lv_macros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv_macros->setSortingEnabled(true);
    lv_macros->sortByColumn(0, Qt::AscendingOrder);
    e_header = new QLineEdit(p_bottom);
    e_header->setObjectName("e_header");
    m_title = new QPlainTextEdit(p_bottom);
    m_title->setObjectName("m_title");
    cb_outline = new QCheckBox("Outlined text", p_bottom);
    cb_outline->setObjectName("cb_outline");
    const auto button = [this](const char* name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, p_bottom);
        b->setObjectName(name);
        b->setToolTip(hint);
        // In a dialog, push buttons are auto-default, so Enter in the header field would otherwise
        // press one of them.
        b->setAutoDefault(false);
        return b;
    };
    b_background = button("b_background", "Background ", "Open background  image");
    b_clearBG = button("b_clearBG", "Clear BG", "Clear background");
    b_loadTemplate = button("b_loadTemplate", "Load Template", {});
    b_saveTemplate = button("b_saveTemplate", "Save Template", {});
    b_ok = button("b_ok", "OK", "Save changes and exit");

    od = new TOpenDialog(this);
    od->OwnerWindow = this;
    od->Filter = "bmp, jpg, tif, tga, png|*.bmp;*.tga;*.jpg;*.jpeg;*.tif;*.tiff; *.png";
    odt = new TOpenDialog(this);
    odt->OwnerWindow = this;
    odt->Filter = "Titler Template|*.ini";
    sdt = new TSaveDialog(this);
    sdt->OwnerWindow = this;
    sdt->Filter = "Titler Templates|*.ini";
    sdt->DefaultExt = ".ini";
    sdt->Options = ofOverwritePrompt;

    auto* texts = new QVBoxLayout;
    texts->addWidget(new QLabel("Header:", p_bottom));
    texts->addWidget(e_header);
    texts->addWidget(new QLabel("Title lines:", p_bottom));
    texts->addWidget(m_title);
    texts->addWidget(cb_outline);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {b_background, b_clearBG, b_loadTemplate, b_saveTemplate, b_ok})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* palette = new QHBoxLayout(p_bottom);
    palette->addStretch();
    palette->addWidget(lv_macros, 2);
    palette->addLayout(texts, 2);
    palette->addLayout(buttons);
    palette->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(area_, 1);
    layout->addWidget(p_bottom);

    connect(e_header, &QLineEdit::textChanged, this, [this] { Render(); });
    connect(m_title, &QPlainTextEdit::textChanged, this, [this] { Render(); });
    connect(cb_outline, &QCheckBox::toggled, this, [this] { Render(); });
    connect(lv_macros, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { lv_macrosDblClick(item); });
    connect(b_background, &QPushButton::clicked, this, [this] { b_backgroundClick(); });
    connect(b_clearBG, &QPushButton::clicked, this, [this] { b_clearBGClick(); });
    connect(b_loadTemplate, &QPushButton::clicked, this, [this] { b_loadTemplateClick(); });
    connect(b_saveTemplate, &QPushButton::clicked, this, [this] { b_saveTemplateClick(); });
    connect(b_ok, &QPushButton::clicked, this, [this] { close(); });

    // The starting state: every value "-", 16:9, no background, a black title picture.
    Macros = titlermacros::DefaultRows();
    ShowMacroValues();
    const int width = titleslate::FrameWidth(FrameAspect);
    p_titler->resize(width, kPanelHeight);
    l_mixer->resize(width, kPanelHeight);
    // A black picture stands in until the first Render, which needs a loaded title to be of use;
    // nothing in the constructor triggers one.
    i_mixer = framebuffers::ZeroedPicture({width, kPanelHeight}, QImage::Format_RGB32);
    l_mixer->setPixmap(QPixmap::fromImage(i_mixer));
}

QString Tf_titler::TitlerIni() { return model::startup().ProgramFolder() + "Titler.ini"; }

QString Tf_titler::TemplateFolder() { return model::startup().ProgramFolder() + "titler/"; }

void Tf_titler::ShowMacroValues()
{
    // With sorting on, rows would be moved about while they are being added. Switching it back on
    // sorts the list once by the column the user last chose.
    lv_macros->setSortingEnabled(false);
    lv_macros->clear();
    for (const titlermacros::MacroRow& row : Macros)
        lv_macros->addTopLevelItem(new QTreeWidgetItem({row.macro, row.description, row.value}));
    lv_macros->setSortingEnabled(true);
}

// Updates the rows and the list but does not draw; the slate shows the new values after the next
// Render, such as the one FormShow causes.
void Tf_titler::SetMacroValues(const TTitler& values)
{
    titlermacros::SetValues(Macros, values);
    ShowMacroValues();
}

QString Tf_titler::ExpandMacros(const QString& text) const { return titlermacros::Expand(text, Macros); }

// Also fills i_mixer without the window being shown. FrameAspect and ShowGuides are used as they
// stand, so set them beforehand or call ApplyAspect afterwards.
void Tf_titler::LoadLastTemplate() { LoadTemplate(TitlerIni()); }

// Overwrites the fields even when the file holds no title, in which case they take the defaults. A
// caller that wants to keep the present title has to test the file first, as b_loadTemplateClick
// does.
bool Tf_titler::LoadTemplate(const QString& file)
{
    const titleslate::LoadResult loaded = titleslate::LoadTemplate(file, model::startup().ProgramFolder());
    {
        // Each setter would otherwise run Render on a mixture of the old and the new title; the
        // one call at the end draws them together.
        const QSignalBlocker h(e_header), l(m_title), o(cb_outline);
        e_header->setText(loaded.title.header);
        m_title->setPlainText(loaded.title.lines.join(u'\n'));
        cb_outline->setChecked(loaded.title.outline);
    }
    // Kept as stored, not as resolved: BackgroundPath works out the real path just for loading,
    // and SaveTemplate writes the stored text back unchanged.
    BackgroundFile = loaded.title.background;
    od->FileName = BackgroundFile;
    // No error pointer is passed, so a background that cannot be loaded gives a black slate
    // without a message.
    Background = LoadBackground(titleslate::BackgroundPath(BackgroundFile, model::startup().ProgramFolder()));
    Render();
    return loaded.found;
}

bool Tf_titler::SaveTemplate(const QString& file)
{
    titleslate::TitleTemplate t;
    t.background = BackgroundFile;
    t.header = e_header->text();
    // Splitting an empty text would give one empty line instead of no lines.
    t.lines = m_title->toPlainText().isEmpty() ? QStringList() : m_title->toPlainText().split(u'\n');
    t.outline = cb_outline->isChecked();
    const platform::FileResult saved = titleslate::SaveTemplate(file, t);
    if (!saved)
        Tell("The title could not be saved: " + file + "\n\r" + saved.error);
    return saved.ok;
}

// To be called after FrameAspect changes. The panel is resized first because FormResize centres it
// by its new width, and Render then draws a picture of that same size.
void Tf_titler::ApplyAspect()
{
    const int width = titleslate::FrameWidth(FrameAspect);
    p_titler->resize(width, kPanelHeight);
    l_mixer->resize(width, kPanelHeight);
    FormResize();
    Render();
}

void Tf_titler::Render()
{
    titleslate::RenderInput in;
    in.size = QSize(titleslate::FrameWidth(FrameAspect), kPanelHeight);
    in.background = Background;
    in.showGuides = ShowGuides;
    in.header = e_header->text();
    const QString lines = m_title->toPlainText();
    if (!lines.isEmpty())
        in.lines = lines.split(u'\n');
    in.outline = cb_outline->isChecked();
    in.macros = Macros;
    // A FrameAspect that FrameWidth refuses gives width 0 and so a null image; the label is then
    // emptied.
    i_mixer = titleslate::Render(in);
    l_mixer->setPixmap(i_mixer.isNull() ? QPixmap() : QPixmap::fromImage(i_mixer));
}

// Reloads Titler.ini at each showing. LoadTemplate already draws once, but with the old guide
// flag, so ApplyAspect has to follow the flag.
void Tf_titler::FormShow()
{
    LoadTemplate(TitlerIni());
    ShowGuides = true;
    ApplyAspect();
}

void Tf_titler::FormResize()
{
    const QSize area = area_->size();
    // Centres the panel: an area 1900 wide and a panel of 720 give x = 590. When the panel is
    // wider than the area the difference is negative, and the limit of 0 keeps its left edge in
    // view.
    p_titler->move(std::max(0, (area.width() - p_titler->width()) / 2),
                   std::max(0, (area.height() - p_titler->height()) / 2));
}

void Tf_titler::FormCloseQuery() { SaveTemplate(TitlerIni()); }

// OK, Escape and the window's close button all end in QDialog::done, which makes this the one
// place to save. A failed save is reported but does not keep the window open.
void Tf_titler::done(int result)
{
    FormCloseQuery();
    QDialog::done(result);
}

void Tf_titler::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void Tf_titler::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void Tf_titler::b_backgroundClick()
{
    if (!od->Execute())
        return;
    QString error;
    const QImage picture = LoadBackground(od->FileName, &error);
    // Nothing has been changed up to here, so a picture that fails to load leaves the present
    // background and its name alone.
    if (picture.isNull()) {
        Tell("The background picture cannot be loaded.\n\r" + error);
        return;
    }
    BackgroundFile = od->FileName;
    Background = picture;
    ini_file::IniFile ini;
    // The file is loaded before the name is written so that its other entries survive the save.
    // Text edits still in the fields are not stored here; they wait for done().
    ini.load(TitlerIni());
    ini.writeString("Background", "Filename", BackgroundFile);
    if (const platform::FileResult saved = ini.save(TitlerIni()); !saved)
        Tell("The title could not be saved: " + TitlerIni() + "\n\r" + saved.error);
    Render();
}

void Tf_titler::b_clearBGClick()
{
    Background = QImage();
    {
        // Unticking the box would run Render once more, ahead of the call below.
        const QSignalBlocker quiet(cb_outline);
        cb_outline->setChecked(false);
    }
    // Unlike a newly chosen background, the cleared name is not written at once; it reaches
    // Titler.ini when the window closes.
    BackgroundFile.clear();
    Render();
}

void Tf_titler::b_loadTemplateClick()
{
    // Creates the folder on first use so that the dialog can open in it; mkpath also succeeds when
    // it is already there.
    QDir().mkpath(TemplateFolder());
    odt->InitialDir = TemplateFolder();
    odt->FileName.clear();
    if (!odt->Execute())
        return;
    // A file that is no template leaves the title as it is.
    if (!titleslate::LoadTemplate(odt->FileName, model::startup().ProgramFolder()).found) {
        Tell("This file holds no title template: " + odt->FileName);
        return;
    }
    // Reads the file a second time, now into the fields, since the test above looked only at
    // whether a title was found.
    LoadTemplate(odt->FileName);
    QTextCursor caret = m_title->textCursor();
    // Text from a double-clicked macro goes in at the caret, so after loading it lands at the
    // start of the first line.
    caret.movePosition(QTextCursor::Start);
    m_title->setTextCursor(caret);
}

void Tf_titler::b_saveTemplateClick()
{
    QDir().mkpath(TemplateFolder());
    sdt->InitialDir = TemplateFolder();
    sdt->FileName.clear();
    if (sdt->Execute())
        SaveTemplate(sdt->FileName);
}

void Tf_titler::lv_macrosDblClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Put in at the caret; the clipboard is left as the user had it.
    QTextCursor caret = m_title->textCursor();
    // Column 0 holds the macro itself. The insertion replaces any selected text and fires
    // textChanged, which redraws the slate.
    caret.insertText(item->text(0));
    // textCursor() hands out a copy, so the visible caret moves only when the copy is set back.
    m_title->setTextCursor(caret);
    m_title->setFocus();
}
