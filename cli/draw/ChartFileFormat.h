#pragma once

namespace tavrin {

// The files the sales and stock chart is drawn into: a one-page PDF as
// printed, an SVG picture or a PNG image.
enum class ChartFileFormat { kPdf, kSvg, kPng };

}  // namespace tavrin
