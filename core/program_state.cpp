#include "core/program_state.h"

TMessageForm* MessageForm = nullptr;
quint8 RemoteShootState = 0;
