/*
 * Checks how the inputs of a capture card are listed, named and switched when crossbars sit in
 * front of the capture input. FakeCrossbar takes the place of the hardware: it hands out a fixed
 * pin table and appends each Route call to a log owned by the test. TCrossbar builds its routes
 * from the pin it is given and whatever lies upstream of it, and the tests compare the names it
 * offers and the exact order of the logged calls. The last tests cover the connector name table
 * and the type worked out for a V4L2 input.
 */
#include "capture/crossbar.h"
#include "capture/v4l2_crossbar.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>

namespace {

using namespace crossbar;

// A crossbar with given inputs, one output, every route allowed; it records what was routed.
class FakeCrossbar final : public CrossbarFilter {
public:
    FakeCrossbar(std::vector<Pin> inputs, std::vector<std::string>* log, std::string name)
        : inputs_(std::move(inputs)), log_(log), name_(std::move(name)) {}
    qint32 InputCount() const override { return qint32(inputs_.size()); }
    qint32 OutputCount() const override { return 2; }
    Pin Input(qint32 index) const override { return inputs_[size_t(index)]; }
    // A pin is the index of its companion, or -1 for none, followed by its connector type. Output
    // 0 names output 1 as its audio companion.
    Pin Output(qint32 index) const override { return {index == 0 ? 1 : -1, index == 0 ? 12 : 4105}; }
    bool CanRoute(qint32, qint32) const override { return true; }
    qint32 Route(qint32 output, qint32 input) override
    {
        log_->push_back(name_ + ":" + std::to_string(output) + "<-" + std::to_string(input));
        return S_OK;
    }
    // An input without an entry in the map ends the chain at this crossbar.
    std::optional<Upstream> UpstreamOf(qint32 input) const override
    {
        const auto at = upstream.find(input);
        return at == upstream.end() ? std::nullopt : std::optional(at->second);
    }
    std::map<qint32, Upstream> upstream;

private:
    std::vector<Pin> inputs_;
    std::vector<std::string>* log_;
    std::string name_;
};

QStringList Names(const TCrossbar& bar)
{
    QStringList names;
    qint32 count = 0;
    bar.GetInputCount(count);
    for (qint32 i = 0; i < count; ++i) {
        QString name;
        EXPECT_EQ(bar.GetInputName(i, name), S_OK);
        names << name;
    }
    return names;
}

TEST(Crossbar, NoCrossbarInFrontOfTheInputGivesNoRoutes)
{
    TCrossbar bar(std::nullopt);
    qint32 count = -1;
    EXPECT_EQ(bar.GetInputCount(count), S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(bar.SetInputIndex(0), E_FAIL);
}

TEST(Crossbar, OneCrossbarGivesOneRoutePerVideoInput)
{
    std::vector<std::string> log;
    // Pin 0 has pin 3 as its companion and pin 2 has pin 4. The audio pins, 4096 and 4097, get no
    // route of their own, so six pins give four names.
    auto card = std::make_shared<FakeCrossbar>(
        std::vector<CrossbarFilter::Pin>{{3, 1}, {-1, 2}, {4, 3}, {-1, 4096}, {-1, 4097}, {-1, 15}}, &log, "card");
    TCrossbar bar(Upstream{card, 0});
    EXPECT_EQ(Names(bar), (QStringList{"Tuner", "Composite", "S-Video", "Unknown"}));

    // The tuner's audio companion is routed along with it; Composite has none.
    EXPECT_EQ(bar.SetInputIndex(0), S_OK);
    EXPECT_EQ(bar.SetInputIndex(1), S_OK);
    EXPECT_EQ(log, (std::vector<std::string>{"card:0<-0", "card:1<-3", "card:0<-1"}));
    EXPECT_EQ(bar.CurrentInput, 1);

    // Index 4 is one past the last of the four routes. A refused switch must leave CurrentInput as
    // it was.
    EXPECT_EQ(bar.SetInputIndex(4), E_FAIL);
    EXPECT_EQ(bar.CurrentInput, 1);
    qint32 type = 0;
    EXPECT_EQ(bar.GetInputType(4, type), E_FAIL);
    QString name;
    EXPECT_EQ(bar.GetInputName(-1, name), E_FAIL);
}

TEST(Crossbar, TwoCrossbarsInAChainRouteTheFarOneFirst)
{
    std::vector<std::string> log;
    auto tuner = std::make_shared<FakeCrossbar>(std::vector<CrossbarFilter::Pin>{{-1, 1}, {-1, 2}}, &log, "tuner");
    auto card = std::make_shared<FakeCrossbar>(std::vector<CrossbarFilter::Pin>{{-1, 12}, {-1, 3}}, &log, "card");
    // The tuner's output 0 feeds input 0 of the card, so the tuner's two inputs take that input's
    // place in the list, ahead of the card's own S-Video.
    card->upstream[0] = Upstream{tuner, 0};
    TCrossbar bar(Upstream{card, 0});
    EXPECT_EQ(Names(bar), (QStringList{"Tuner", "Composite", "S-Video"}));
    // The steps of a route are stored farthest first, with Depth 0 for the crossbar next to the
    // capture input.
    ASSERT_EQ(bar.Routes()[0].size(), 2u);
    EXPECT_EQ(bar.Routes()[0][0].Depth, 1);
    EXPECT_EQ(bar.Routes()[0][1].Depth, 0);
    ASSERT_EQ(bar.Routes()[2].size(), 1u);

    EXPECT_EQ(bar.SetInputIndex(1), S_OK);
    EXPECT_EQ(log, (std::vector<std::string>{"tuner:0<-1", "card:0<-0"}));
}

TEST(Crossbar, ConnectorNamesOfTheTable)
{
    const std::pair<qint32, const char*> cases[] = {{1, "Tuner"},        {14, "Scart"},         {0, "Unknown"},
                                                    {15, "Unknown"},     {4096, "Audio Tuner"}, {4105, "Audio Decoder"},
                                                    {4106, "Unknown"}};
    for (const auto& [type, expected] : cases) {
        QString name;
        EXPECT_TRUE(TCrossbar::StringFromPinType(name, type));
        EXPECT_EQ(name, expected) << type;
    }
}

TEST(V4l2Inputs, ConnectorTypeFromTheInputsTypeAndName)
{
    // Nothing in this name matches a connector of the table, so type 1 comes from the flag.
    EXPECT_EQ(PhysicalTypeOf("Television", true), 1);
    EXPECT_EQ(PhysicalTypeOf("Composite1", false), 2);
    EXPECT_EQ(PhysicalTypeOf("S-Video", false), 3);
    EXPECT_EQ(PhysicalTypeOf("Camera 1", false), 0);
    EXPECT_FALSE(V4l2Inputs("/nonexistent/video0"));
}

}  // namespace
