/*
 * Presents the video inputs of one V4L2 node through the general crossbar interface. V4l2Inputs
 * reads the inputs once and hands them to the object, which answers queries from that copy and
 * touches the device again only when a route is selected.
 */
#include "capture/v4l2_crossbar.h"

#include "platform/v4l2.h"

namespace crossbar {

namespace {

class V4l2Crossbar final : public CrossbarFilter {
public:
    V4l2Crossbar(QString path, std::vector<v4l2::Input> inputs) : path_(std::move(path)), inputs_(std::move(inputs)) {}
    qint32 InputCount() const override { return qint32(inputs_.size()); }
    qint32 OutputCount() const override { return 1; }
    Pin Input(qint32 index) const override
    {
        // The index has to lie between 0 and InputCount() - 1; the access itself checks nothing.
        const v4l2::Input& input = inputs_[size_t(index)];
        return {-1, PhysicalTypeOf(input.name, input.tuner)};
    }
    Pin Output(qint32) const override { return {-1, 0}; }
    bool CanRoute(qint32 output, qint32 input) const override { return output == 0; }
    qint32 Route(qint32 output, qint32 input) override
    {
        return output == 0 && v4l2::SelectInput(path_, input) ? S_OK : E_FAIL;
    }
    std::optional<Upstream> UpstreamOf(qint32) const override { return std::nullopt; }

private:
    QString path_;
    std::vector<v4l2::Input> inputs_;
};

}  // namespace

// The tuner flag outranks the name, and the first match wins, so an input called "Composite RGB"
// gives 2, not 4. A name with no known word gives 0.
qint32 PhysicalTypeOf(const QString& name, bool tuner)
{
    if (tuner)
        return 1;
    const QString n = name.toLower();
    if (n.contains("s-video") || n.contains("svideo"))
        return 3;
    if (n.contains("composite"))
        return 2;
    if (n.contains("scart"))
        return 14;
    if (n.contains("rgb"))
        return 4;
    if (n.contains("component") || n.contains("ypbpr"))
        return 5;
    if (n.contains("sdi"))
        return 6;
    return 0;
}

std::optional<Upstream> V4l2Inputs(const QString& path)
{
    auto inputs = v4l2::Inputs(path);
    if (inputs.empty())
        return std::nullopt;
    // The 0 names the crossbar's single output.
    return Upstream{std::make_shared<V4l2Crossbar>(path, std::move(inputs)), 0};
}

}  // namespace crossbar
