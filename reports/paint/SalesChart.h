// The figures and texts of one sales and stock chart, kept together so that
// what is drawn and what is labelled cannot part; plain C++, for the tool
// that hands a chart to its drawing module.
#pragma once

#include <string_view>

#include "data/SalesHistory.h"
#include "reports/text/SalesChartText.h"

namespace tavrin {

struct SalesChart {
    SalesHistory history;
    SalesChartText text;
};

SalesChart MakeSalesChart(SalesHistory history, std::string_view itemName);

}  // namespace tavrin
