// A paint device that records what is drawn on it instead of drawing: each
// text with the point it was drawn at (its baseline's start, in device
// pixels) and its font, and each line with its pen's width (underlines
// come as lines too). Its size and resolution are chosen
// by the test, so the same drawing can be read as a screen or as a page.
#pragma once

#include <QFont>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QTextItem>
#include <QTransform>

#include <string>
#include <vector>

namespace tavrin::testing {

struct DrawnText {
    QPointF baseline;
    std::string text;
    QFont font;
};

struct DrawnLine {
    QLineF line;
    double width;
};

class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyTransform)
            transform_ = state.transform();
        if (state.state() & QPaintEngine::DirtyPen)
            pen_ = state.pen();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        texts.push_back({transform_.map(p), item.text().toStdString(), item.font()});
    }
    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i)
            this->lines.push_back({transform_.map(lines[i]), pen_.widthF()});
    }

    std::vector<DrawnText> texts;
    std::vector<DrawnLine> lines;

private:
    QTransform transform_;
    QPen pen_;
};

class RecordingDevice : public QPaintDevice {
public:
    RecordingDevice(int width, int height, int dpi) : width_(width), height_(height), dpi_(dpi) {}
    ~RecordingDevice() override = default;

    QPaintEngine* paintEngine() const override { return &engine_; }
    RecordingEngine& Engine() { return engine_; }
    const std::vector<DrawnText>& Texts() const { return engine_.texts; }
    const std::vector<DrawnLine>& Lines() const { return engine_.lines; }

    // The lines drawn with a pen `width` wide.
    std::vector<QLineF> LinesOfWidth(double width) const {
        std::vector<QLineF> out;
        for (const DrawnLine& l : engine_.lines)
            if (l.width == width)
                out.push_back(l.line);
        return out;
    }

    // The drawn text that is exactly `text`, or nullptr.
    const DrawnText* Find(const std::string& text) const {
        for (const DrawnText& t : engine_.texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return width_;
            case PdmHeight:
                return height_;
            case PdmWidthMM:
                return width_ * 254 / (dpi_ * 10);
            case PdmHeightMM:
                return height_ * 254 / (dpi_ * 10);
            case PdmNumColors:
                return 256;
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return dpi_;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
            default:
                return QPaintDevice::metric(metric);
        }
    }

private:
    int width_;
    int height_;
    int dpi_;
    mutable RecordingEngine engine_;
};

}  // namespace tavrin::testing
