/*
 * Stores the settings records and reports changes as sets of group keys. SetProject compares whole
 * project records and sends one signal for all groups that differ, while SetProgram reports a
 * single key. Values and Set translate between the flat OptionValues view and the records behind
 * it, and published_ decides whether that view holds anything. A program state reset restores only
 * the two frame rates.
 */
#include "model/options.h"

#include "model/program_state.h"
#include "project/settings_plan.h"

namespace model {

namespace {

using ProjectSettings = project_file::ProjectSettings;

// Calls `each(member, key)` for every group of the project record.
template <class Each>
void EachGroup(Each&& each)
{
    using P = ProjectSettings;
    // A project group needs its line here to be told under its own key; Differences counts
    // whatever is not listed as program-wide variables.
    each(&P::menu, OptionKey::Menu);
    each(&P::info, OptionKey::Info);
    each(&P::properties, OptionKey::Properties);
    each(&P::keyer, OptionKey::Keyer);
    each(&P::averager, OptionKey::Averager);
    each(&P::exporter, OptionKey::Exporter);
    each(&P::mix, OptionKey::Mix);
    each(&P::grid, OptionKey::Grid);
    each(&P::onionSets, OptionKey::OnionSets);
    each(&P::multiGrab, OptionKey::MultiGrab);
    each(&P::evfGain, OptionKey::EvfGain);
    each(&P::dpSets, OptionKey::DpSets);
    each(&P::xseq, OptionKey::XSeq);
    each(&P::histogram, OptionKey::Histogram);
    each(&P::waveForm, OptionKey::WaveForm);
}

OptionKeys Differences(const ProjectSettings& held, const ProjectSettings& next)
{
    OptionKeys keys;
    // The program-wide variables: what is left when every group is the same.
    ProjectSettings variables = next;
    // Each group of the copy is set back to the held one, so afterwards only the variables can
    // differ. Example: if next changes grid and FpsBase, the loop adds Grid, and the comparison
    // after it still finds FpsBase and adds Project.
    EachGroup([&](auto group, OptionKey key) {
        if (!(held.*group == next.*group))
            keys |= key;
        variables.*group = held.*group;
    });
    if (!(variables == held))
        keys |= OptionKey::Project;
    return keys;
}

// Collects the key instead of emitting, so Set can finish every record before observers hear of
// it.
template <class T>
void Take(T& member, const T& value, OptionKey key, OptionKeys& keys)
{
    if (member == value)
        return;
    member = value;
    keys |= key;
}

}  // namespace

void Options::TakeFpsBase(double setting)
{
    const qint32 base = settings_plan::FpsBaseOf(setting);
    // Both rates change in one copy, so observers get one signal and never see one rate without
    // the other. FpsBase is narrowed to quint8, CaptureFps takes the full number.
    ProjectSettings next = project_;
    next.FpsBase = quint8(base);
    next.CaptureFps = base;
    SetProject(next);
}

void Options::SetProject(const ProjectSettings& settings)
{
    // Must come before the assignment, after which the two records would no longer differ.
    const OptionKeys keys = Differences(project_, settings);
    if (!keys)
        return;
    project_ = settings;
    Q_EMIT changed(keys);
}

void Options::SetProgram(const ProgramSettings& settings)
{
    store(program_, settings, OptionKey::Program);
}

OptionValues Options::Values() const
{
    if (!published_)
        return {};
    const ProjectSettings::Properties& p = project_.properties;
    const QStringList& rates = project_file::PlaybackRates();
    OptionValues v;
    v.source = p.source;
    v.cb_vRef = p.cb_vRef;
    // The record holds a row of the rate list, the view its text. A row outside the list, such as
    // -1, reads as an empty string; in Set, a text the list lacks becomes -1.
    v.cb_playbackFPS = p.cb_playbackFPS >= 0 && p.cb_playbackFPS < rates.size() ? rates[p.cb_playbackFPS] : QString();
    v.rse_FPSBase = p.rse_FPSBase;
    v.rs_prevJPEGQ = program_.rs_prevJPEGQ;
    v.cb_justfile = p.cb_justfile;
    v.cb_UseMulti = grabbing_.cb_UseMulti;
    v.cb_blank = program_.cb_blank;
    v.cb_showAver = p.cb_showAver;
    v.cb_file = program_.cb_file;
    v.cb_pc = program_.cb_pc;
    v.cb_tl = program_.cb_tl;
    v.cb_aver = grabbing_.cb_aver;
    v.cb_pDir = program_.cb_pDir;
    v.cb_progBut = program_.cb_progBut;
    v.cb_titlesafe = p.cb_titlesafe;
    v.cb_centercross = p.cb_centercross;
    v.cb_centerlines = p.cb_centerlines;
    v.cb_bContour = p.cb_bContour;
    return v;
}

void Options::Set(const OptionValues& v)
{
    // Without a source the other fields of v are ignored and the records stay untouched.
    if (!v.source) {
        Reset();
        return;
    }
    // Starts from the held group, so properties that OptionValues does not carry survive.
    ProjectSettings::Properties p = project_.properties;
    p.source = *v.source;
    p.cb_vRef = v.cb_vRef;
    p.cb_playbackFPS = qint32(project_file::PlaybackRates().indexOf(v.cb_playbackFPS));
    p.rse_FPSBase = v.rse_FPSBase;
    p.cb_justfile = v.cb_justfile;
    p.cb_showAver = v.cb_showAver;
    p.cb_titlesafe = v.cb_titlesafe;
    p.cb_centercross = v.cb_centercross;
    p.cb_centerlines = v.cb_centerlines;
    p.cb_bContour = v.cb_bContour;
    ProgramSettings program = program_;
    program.rs_prevJPEGQ = v.rs_prevJPEGQ;
    program.cb_blank = v.cb_blank;
    program.cb_file = v.cb_file;
    program.cb_pc = v.cb_pc;
    program.cb_tl = v.cb_tl;
    program.cb_pDir = v.cb_pDir;
    program.cb_progBut = v.cb_progBut;

    OptionKeys keys;
    Take(project_.properties, p, OptionKey::Properties, keys);
    Take(program_, program, OptionKey::Program, keys);
    Take(grabbing_, GrabbingOptions{v.cb_UseMulti, v.cb_aver}, OptionKey::Grabbing, keys);
    // The first Set after a Reset signals even when all values are equal, because this flag
    // changes.
    Take(published_, true, OptionKey::Published, keys);
    if (keys)
        Q_EMIT changed(keys);
}

void Options::Reset()
{
    store(published_, false, OptionKey::Published);
}

Options& options()
{
    // Built on the first call, so code running during static initialisation can already use it.
    static Options own;
    return own;
}

namespace {
// The rates are program-wide variables: they start again with the program's state.
const bool ResetRegistered = (OnResetProgramState([] {
                                  // The setters go through store, so unlike the silent resets of
                                  // other model objects, a rate that really changes is signalled
                                  // here.
                                  const ProjectSettings initial;
                                  options().SetFpsBase(initial.FpsBase);
                                  options().SetCaptureFps(initial.CaptureFps);
                              }),
                              true);
}  // namespace

}  // namespace model
