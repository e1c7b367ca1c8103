#pragma once

#include <QString>

namespace testkit {

// The temporary program folder ($ZOETRIX_HOME) of the running test, with a trailing "/".
QString ProgramHome();
// A fresh, empty folder of the running test's own (removed after the test).
QString TestFolder();

}  // namespace testkit
