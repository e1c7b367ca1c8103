#pragma once

#include <QString>

namespace project {

// What opening a project or a sequence asks of the X-Sequencer: the sequence folder it lists, the variant it
// shows, and its X-Sequence read again. app/ serves it; without the X-Sequencer a routine does nothing and
// the variant is empty.
class Sequencer {
public:
    virtual ~Sequencer() = default;

    virtual bool Present() const = 0;

    virtual void SetRootFolder(const QString& folder) = 0;
    virtual QString VariantFolderId() const = 0;
    virtual void OpenXSequence() = 0;
    // The X-Sequence shows rows.
    virtual bool HasRows() const = 0;
    // The filmstrip is shown, as by its menu item from a hidden strip; whether it is shown.
    virtual void ShowFilmstrip() = 0;
    virtual bool FilmstripShown() const = 0;
};

// The program's X-Sequencer.
Sequencer& sequencer();

}  // namespace project
