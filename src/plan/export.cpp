/*
 * Builds one course's plan inside the callback given to store::ExportOf and returns it as JSON or
 * as lines, using the same `today` to plan and to print.
 */
#include "plan/export.h"

#include "plan/plan.h"
#include "plan/print.h"

namespace corvanta::plan {

store::Export ExportPlan(const std::string& stateFolder, bool json, practice::Day today) {
  return store::ExportOf(
      stateFolder, [json, today](const LessonTable& lessons, const store::CourseReading& reading,
                                 const std::string& course) {
        const Plan plan = PlanFor(lessons, reading.progress, reading.log, course, today);
        return json ? PlanJson(plan, today) : PlanText(plan, today);
      });
}

}  // namespace corvanta::plan
