#pragma once

class QThreadPool;

// The one pool that decodes pictures off the GUI thread: cache fills, thumbnails, previews.
QThreadPool& DecodePool();
