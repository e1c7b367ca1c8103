#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <vector>

// The routes through a chain of crossbars in front of a capture device's analog input: each complete way
// from a physical connector to the capture input, named by that connector, switched in one call.
namespace crossbar {

constexpr qint32 S_OK = 0;
constexpr qint32 E_FAIL = qint32(0x80004005u);

class CrossbarFilter;

// The crossbar output pin that feeds a pin downstream of it.
struct Upstream {
    std::shared_ptr<CrossbarFilter> crossbar;
    qint32 output = 0;
};

// One crossbar as the walk sees it: pins by index, inputs and outputs counted apart.
class CrossbarFilter {
public:
    virtual ~CrossbarFilter() = default;
    struct Pin {
        qint32 related = -1;  // the audio companion of a video pin, -1 none
        qint32 physicalType = 0;
    };
    virtual qint32 InputCount() const = 0;
    virtual qint32 OutputCount() const = 0;
    virtual Pin Input(qint32 index) const = 0;
    virtual Pin Output(qint32 index) const = 0;
    virtual bool CanRoute(qint32 output, qint32 input) const = 0;
    virtual qint32 Route(qint32 output, qint32 input) = 0;  // S_OK or an error
    // The crossbar whose output is connected to this input pin; none at the end of the chain.
    virtual std::optional<Upstream> UpstreamOf(qint32 input) const = 0;
};

// One step of a route through one crossbar.
struct TCrRouting {
    qint32 VideoInputIndex = 0;
    qint32 VideoOutputIndex = 0;
    qint32 AudioInputIndex = -1;
    qint32 AudioOutputIndex = -1;
    std::shared_ptr<CrossbarFilter> Crossbar;
    qint32 InputPhysicalType = 0;
    qint32 OutputPhysicalType = 0;
    qint32 Depth = 0;  // 0 next to the capture device, one more per crossbar upstream
};
// Element 0 at the far (connector) end, the last next to the capture device.
using TRouteArray = std::vector<TCrRouting>;

class TCrossbar {
public:
    // start: what feeds the capture device's analog video input; none gives no routes.
    explicit TCrossbar(std::optional<Upstream> start);

    qint32 GetInputCount(qint32& Count) const;
    qint32 GetInputType(qint32 Index, qint32& PhysicalType) const;
    qint32 GetInputName(qint32 Index, QString& Name) const;
    qint32 SetInputIndex(qint32 Index);
    static bool StringFromPinType(QString& Name, qint32 PhysicalType);

    const std::vector<TRouteArray>& Routes() const { return Routes_; }
    qint32 CurrentInput = 0;

private:
    void BuildRoutingList(const Upstream& at, qint32 Depth, std::vector<TCrRouting>& path);
    std::vector<TRouteArray> Routes_;
};

}  // namespace crossbar
