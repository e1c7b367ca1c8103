#pragma once

namespace project {

// What leaving the program or stopping a long operation asks of the camera remote. app/ serves it; without
// its window a routine does nothing.
class RemoteCamera {
public:
    virtual ~RemoteCamera() = default;

    // A multiple exposure in progress ends without asking.
    virtual void EndMultiExposure() = 0;
    // The remote's window closes if it is shown.
    virtual void Close() = 0;
};

// The program's camera remote.
RemoteCamera& remoteCamera();

}  // namespace project
