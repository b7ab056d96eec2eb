// The figures and texts of one sales and stock chart, kept together so that
// what is drawn and what is labelled cannot part; plain C++, for the tool
// that hands a chart to its drawing module.
#pragma once

#include <string_view>
#include <utility>

#include "data/SalesHistory.h"
#include "reports/text/SalesChartText.h"

namespace tavrin {

struct SalesChart {
    SalesHistory history;
    SalesChartText text;
};

inline SalesChart MakeSalesChart(SalesHistory history, std::string_view itemName) {
    SalesChart chart;
    chart.text = MakeSalesChartText(history, itemName);
    chart.history = std::move(history);
    return chart;
}

}  // namespace tavrin
