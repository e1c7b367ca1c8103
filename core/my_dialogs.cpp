/*
 * Shows message boxes and file dialogs, but first asks the responder for an answer; when it has
 * one, no window appears. The message functions all end in MessageDlgPosHelpWithForm, which builds
 * a TMessageForm, publishes it, runs it and deletes it. Open and save share TOpenDialog::run,
 * which turns the object's fields into a QFileDialog and writes the user's choice back into them.
 * The last chosen folder and the project folder source are shared by all file dialogs of the
 * process. As everything here works on widgets, it belongs on the GUI thread.
 */
#include "core/my_dialogs.h"


#include <QApplication>
#include <QMainWindow>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

using namespace myDialogs;

namespace {

// While this is null, run() passes an empty project folder, which DialogStartFolder skips.
QString (*ProjectFolderSource)() = nullptr;

// The full screen, areas taken by taskbars included. The fixed size is for a session without a
// screen, so that the wrap width is still a usable 512.
QRect screenArea(const QWidget* w)
{
    const QScreen* screen = w ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// No value means no icon: the form then leaves out the image label altogether.
std::optional<QStyle::StandardPixmap> kindIcon(TMsgDlgType kind)
{
    switch (kind) {
    case mtWarning: return QStyle::SP_MessageBoxWarning;
    case mtError: return QStyle::SP_MessageBoxCritical;
    case mtInformation: return QStyle::SP_MessageBoxInformation;
    case mtConfirmation: return QStyle::SP_MessageBoxQuestion;
    case mtCustom: break;
    }
    return std::nullopt;
}

}  // namespace

TMessageForm::TMessageForm(const QString& msg, TMsgDlgType kind, TMsgDlgButtons buttons, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      buttons_(buttons)
{
    setWindowTitle(KindCaption(kind));

    auto* body = new QHBoxLayout;
    body->setSpacing(12);
    if (const auto icon = kindIcon(kind)) {
        auto* image = new QLabel(this);
        image->setObjectName("Image");
        const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        image->setPixmap(style()->standardIcon(*icon, nullptr, this).pixmap(side, side));
        image->setAlignment(Qt::AlignTop);
        body->addWidget(image, 0, Qt::AlignTop);
    }
    auto* message = new QLabel(this);
    message->setObjectName("Message");
    // Plain text keeps a message that contains something like "<b>" from being read as markup.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setText(DisplayText(msg));
    // The same measure the label wraps by, limited to half the screen.
    const QRect text = QFontMetrics(message->font())
                           .boundingRect(QRect(0, 0, WrapWidth(screenArea(parent)), 0),
                                         Qt::AlignLeft | Qt::TextWordWrap, message->text());
    // A wrapping label can be laid out in many shapes, so it is pinned to the measured one. On a
    // screen 1920 wide, long text wraps at 960, while a short message gets just its own width.
    message->setFixedSize(text.size());
    body->addWidget(message, 1, Qt::AlignTop);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch();
    const std::optional<TMsgDlgBtn> defaultButton = DefaultButton(buttons);
    for (TMsgDlgBtn b : ButtonOrder(buttons)) {
        auto* button = new QPushButton(ButtonCaption(b), this);
        // reject() finds the cancel button by this name, so both must use ButtonName.
        button->setObjectName(ButtonName(b));
        button->setMinimumWidth(75);
        // A button whose result is mrNone is left unconnected, so clicking it does not close the
        // box.
        if (const int result = ButtonResult(b); result != mrNone)
            connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        if (b == defaultButton) {
            button->setDefault(true);
            button->setFocus();
        }
        row->addWidget(button);
    }
    row->addStretch();

    auto* layout = new QVBoxLayout(this);
    // The window follows the layout's size hint and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setSpacing(16);
    layout->addLayout(body);
    layout->addLayout(row);
}

// Clicking the button makes exec() return that button's own result instead of QDialog's plain
// Rejected. A set without a cancel button leaves the box open.
void TMessageForm::reject()
{
    if (const auto b = CancelButton(buttons_))
        if (auto* button = findChild<QPushButton*>(ButtonName(*b)))
            button->click();
}

// QDialog's own handler goes through reject(), which would keep a box without a cancel button
// open. Ending with done() lets the title bar close such a box too.
void TMessageForm::closeEvent(QCloseEvent* event)
{
    done(CloseResult());
    event->accept();
}

bool TOpenDialog::Execute() { return run(false); }
bool TSaveDialog::Execute() { return run(true); }

// Returns false on cancel and leaves FileName, Files and FilterIndex untouched, so the next
// Execute starts from the earlier choice.
bool TOpenDialog::run(bool save)
{
    const QString title = FileDialogTitle(Title, save);
    // The responder is given only the title, with the default title already filled in.
    if (const auto answer = Responder().AnswerFileDialog(title)) {
        if (!answer->accepted)
            return false;
        // An accepted answer must name at least one file, because first() needs a non-empty list.
        Files = answer->files;
        FileName = Files.first();
        myDialogs::RememberDialogFolder(FileName);
        return true;
    }

    // On the heap: the dialog goes with its parent should that close while it runs.
    QPointer<QFileDialog> dialog = new QFileDialog(DialogParent(OwnerWindow), title);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Multiple selection is tested first because ExistingFiles also demands files that exist. When
    // saving, neither bit has an effect and a new name can be typed.
    if (!save && (Options & ofAllowMultiSelect))
        dialog->setFileMode(QFileDialog::ExistingFiles);
    else if (!save && (Options & ofFileMustExist))
        dialog->setFileMode(QFileDialog::ExistingFile);
    else
        dialog->setFileMode(QFileDialog::AnyFile);
    // Qt's option is the negative one, hence the inversion.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !(Options & ofOverwritePrompt));
    // With the details hidden, the dialog may report a filter without its patterns;
    // SelectedFilterIndex allows for that.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = NameFilters(Filter);
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
        // FilterIndex counts from 1 over the filters NameFilters kept. Values out of range go to
        // the nearer end: of three filters, 0 selects the first and 9 the third.
        dialog->selectNameFilter(filters[std::clamp(FilterIndex - 1, 0, int(filters.size()) - 1)]);
    }
    // Never the working folder the program was started from.
    dialog->setDirectory(myDialogs::DialogStartFolder(InitialDir, myDialogs::LastDialogFolder(),
                                                  ProjectFolderSource ? ProjectFolderSource() : QString()));
    // This follows setDirectory because a FileName with a full path moves the dialog to its own
    // folder.
    if (!FileName.isEmpty())
        dialog->selectFile(FileName);
    dialog->setDefaultSuffix(DefaultSuffix(DefaultExt));

    // The pointer is tested after exec() because the parent may have deleted the dialog meanwhile;
    // that counts as a cancel.
    const bool accepted = dialog->exec() == QDialog::Accepted && dialog && !dialog->selectedFiles().isEmpty();
    if (accepted) {
        Files = dialog->selectedFiles();
        FileName = Files.first();
        myDialogs::RememberDialogFolder(FileName);
        // 0 means the reported filter was not recognised, and FilterIndex keeps its value.
        if (const int i = SelectedFilterIndex(filters, dialog->selectedNameFilter()); i > 0)
            FilterIndex = i;
    }
    delete dialog.data();
    return accepted;
}

namespace myDialogs {

namespace {
QString& LastFolder()
{
    static QString folder;
    return folder;
}
}  // namespace

// A remembered folder that has since been removed fails isDir() and the next candidate gets its
// turn, as does a path that names a file.
QString DialogStartFolder(const QString& initialDir, const QString& lastUsed, const QString& projectFolder)
{
    for (const QString& folder : {initialDir, lastUsed, projectFolder})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return QDir::homePath();
}

QString LastDialogFolder() { return LastFolder(); }

void SetProjectFolderSource(QString (*projectFolder)()) { ProjectFolderSource = projectFolder; }

void RememberDialogFolder(const QString& chosenFile)
{
    // A relative name is resolved against the working folder now, so a later change of that folder
    // does not matter. "/a/b/c.wav" is remembered as "/a/b/".
    if (!chosenFile.isEmpty())
        LastFolder() = QFileInfo(chosenFile).absolutePath() + "/";
}

QString DisplayText(const QString& msg)
{
    QString out;
    out.reserve(msg.size());
    for (qsizetype i = 0; i < msg.size(); ++i) {
        const QChar c = msg[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        // Only two different characters make a pair: "a\r\n\r\nb" becomes "a\n\nb", and "\n\n"
        // stays two breaks.
        out += '\n';
        // "\r\n" and "\n\r" are one break each.
        if (i + 1 < msg.size() && (msg[i + 1] == '\r' || msg[i + 1] == '\n') && msg[i + 1] != c)
            ++i;
    }
    return out;
}

// Given coordinates are desktop coordinates, not offsets into the screen. A 400x200 box centred on
// a 1920x1080 screen that starts at x 1920 lands at (2680, 440).
QPoint BoxPosition(QSize box, QRect screen, int x, int y)
{
    return {x >= 0 ? x : screen.x() + (screen.width() - box.width()) / 2,
            y >= 0 ? y : screen.y() + (screen.height() - box.height()) / 2};
}

QStringList NameFilters(const QString& filter)
{
    QStringList out;
    const QStringList parts = filter.split('|');
    // Parts are taken in pairs, so a last part without a partner, such as the empty one after a
    // closing "|", is ignored. An empty filter gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(';')) {
            const QString pattern = p.trimmed();
            // As a wildcard "*.*" would require a dot and hide names that have none.
            if (!pattern.isEmpty())
                patterns << (pattern == "*.*" ? QStringLiteral("*") : pattern);
        }
        // A pair without patterns is dropped, and the filters after it move up one index.
        if (patterns.isEmpty())
            continue;
        QString description = parts[i].trimmed();
        // "|*.wav" becomes "*.wav (*.wav)".
        if (description.isEmpty())
            description = parts[i + 1].trimmed();
        out << description + " (" + patterns.join(' ') + ")";
    }
    return out;
}

int SelectedFilterIndex(const QStringList& nameFilters, const QString& selected)
{
    // The full text is tried first, as it tells apart two filters that share a description.
    for (qsizetype i = 0; i < nameFilters.size(); ++i)
        if (nameFilters[i] == selected)
            return int(i) + 1;
    // Cutting at the last " (" keeps brackets that belong to the description: "Images (raw) (*.a)"
    // is compared as "Images (raw)".
    for (qsizetype i = 0; i < nameFilters.size(); ++i)
        if (nameFilters[i].left(nameFilters[i].lastIndexOf(" (")).simplified() == selected.simplified())
            return int(i) + 1;
    return 0;
}

QString DefaultSuffix(const QString& defaultExt)
{
    QString suffix = defaultExt.trimmed();
    if (suffix.startsWith('*'))
        suffix.remove(0, 1);
    if (suffix.startsWith('.'))
        suffix.remove(0, 1);
    // "*.*" has shrunk to "*" by now and "*.wav;*.mp3" to "wav;*.mp3"; neither is a single suffix,
    // so none is given.
    if (suffix.contains('*') || suffix.contains('?'))
        return {};
    return suffix;
}

QString FileDialogTitle(const QString& title, bool save)
{
    if (!title.isEmpty())
        return title;
    return save ? QStringLiteral("Save As") : QStringLiteral("Open");
}

QWidget* DialogParent(QWidget* owner)
{
    if (owner)
        return owner;
    // A running modal window blocks the others, so a new dialog has to belong to it.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // The main window: the program's one QMainWindow.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(window))
            return window;
    return nullptr;
}

// Does not ask the responder. The caller deletes the box, but a parent destroyed earlier takes it
// along, so hold it in a QPointer.
TMessageForm* CreateMessageDialog(const QString& msg, TMsgDlgType kind, TMsgDlgButtons buttons)
{
    return new TMessageForm(msg, kind, buttons, DialogParent(nullptr));
}

int MessageDlgPosHelpWithForm(const QString& msg, TMsgDlgType kind, TMsgDlgButtons buttons, FormVariable form,
                              const QString& helpFileName, int x, int y, int helpCtx)
{
    // An answered box is never built, so form is not called either.
    if (const auto answer = Responder().AnswerBox(msg, kind, buttons))
        return *answer;

    QPointer<TMessageForm> box = CreateMessageDialog(msg, kind, buttons);
    if (form)
        form(box);
    // Whatever happens while it runs, the box goes and the variable is cleared.
    struct Unpublish {
        FormVariable form;
        QPointer<TMessageForm>& box;
        // Runs after the result of exec() has been taken. If the parent has already deleted the
        // box, the pointer is null and the delete does nothing, but form is still cleared.
        ~Unpublish()
        {
            delete box.data();
            if (form)
                form(nullptr);
        }
    } unpublish{form, box};

    box->HelpContext = helpCtx;
    box->HelpFile = helpFileName;
    // A window that stays on top (the splash during start-up) would hide the question and seem to hang.
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window != box.data() && window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            // This has to precede exec(), since changing window flags hides a widget that is
            // already shown.
            box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            break;
        }
    // Centring needs the final size, so the layout is applied before the position is worked out.
    box->adjustSize();
    box->move(BoxPosition(box->size(), screenArea(box), x, y));
    return box->exec();
}

int MessageDlgWithForm(const QString& msg, TMsgDlgType kind, TMsgDlgButtons buttons, FormVariable form,
                       int helpCtx)
{
    return MessageDlgPosHelpWithForm(msg, kind, buttons, form, QString(), -1, -1, helpCtx);
}

int MessageDlgPosHelp(const QString& msg, TMsgDlgType kind, TMsgDlgButtons buttons, int helpCtx, int x, int y,
                      const QString& helpFileName)
{
    // The two functions take helpCtx, x and y in different orders; all are int, so a mix-up would
    // still compile.
    return MessageDlgPosHelpWithForm(msg, kind, buttons, nullptr, helpFileName, x, y, helpCtx);
}

int MessageDlg(const QString& msg, TMsgDlgType kind, TMsgDlgButtons buttons, int helpCtx)
{
    return MessageDlgPosHelp(msg, kind, buttons, helpCtx, -1, -1, QString());
}

int MessageDlgPos(const QString& msg, TMsgDlgType kind, TMsgDlgButtons buttons, int helpCtx, int x, int y)
{
    return MessageDlgPosHelp(msg, kind, buttons, helpCtx, x, y, QString());
}

void ShowMessage(const QString& msg) { ShowMessagePos(msg, -1, -1); }

// mtCustom gives a box without an icon, and the result is dropped.
void ShowMessagePos(const QString& msg, int x, int y) { MessageDlgPos(msg, mtCustom, mbOKOnly, 0, x, y); }

}  // namespace myDialogs
