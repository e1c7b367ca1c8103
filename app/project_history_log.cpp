/*
 * Gives the program a history::Log that hands entries, loading and saving to the history window,
 * whose global pointer is read anew on each call.
 */
#include "core/project_history.h"

#include "app/forms.h"
#include "project/history_window.h"

namespace {

class HistoryWindowLog final : public history::Log {
public:
    void AddEntry(const QString& line) override { ForwardTo(f_prjHistory, &Tf_prjHistory::AddEntry, line); }
    void Load() override { ForwardTo(f_prjHistory, &Tf_prjHistory::LoadHistory); }
    void Save() override { ForwardTo(f_prjHistory, &Tf_prjHistory::SaveHistory); }
};

}  // namespace

history::Log& history::log()
{
    static HistoryWindowLog served;
    return served;
}
