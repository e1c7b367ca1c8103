/*
 * Holds the two field pictures between a split and the merge that follows, and passes both steps
 * on to fieldfilter.
 */
#include "playback/field_filter_window.h"

#include "core/frame_buffers.h"
#include "model/display.h"
#include "model/program_state.h"
#include "playback/field_filter.h"

#include <algorithm>

Tf_filter::Tf_filter(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("f_filter");
    setWindowTitle("Filter");
    setAttribute(Qt::WA_QuitOnClose, false);
    // At least 1 x 1, so the fields are real pictures even without a capture size; a split refits
    // them to its source.
    const QSize capture(std::max(1, model::display().CaptureWidth()), std::max(1, model::display().CaptureHeight()));
    for (QImage* field : {&i32_upper, &i32_lower})
        *field = framebuffers::ZeroedPicture(capture, QImage::Format_ARGB32);
}

void Tf_filter::SplitFields(const QImage& loader) { fieldfilter::SplitFields(loader, i32_upper, i32_lower); }

void Tf_filter::MergeFields(QImage& loader) { fieldfilter::MergeFields(loader, i32_upper, i32_lower); }
