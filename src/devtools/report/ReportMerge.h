#pragma once
// The merge of report files of one kind (`quorvell --merge-reports OUT IN...`), for runs of one map
// spread over seeds and machines:
// - "launch_angle_report.txt" files (the header line first): per angle, in the files' order, the drops
//   per pocket and the dungeon hits summed, max_node_coin the largest; every file must list the same
//   angles in the same order.
// - "node_coin_report.txt" files: the coins of each building id summed (the ids of every file,
//   ascending), and the attack and the steal totals summed.
// Sums are 64-bit and stay at the largest value rather than wrap. Mixed kinds, another angle list or a
// malformed line end the merge with exit code 1 and a message naming the file and the line; OUT is then
// not written (it is written whole, through a file beside it, only once every input has been read).

#include <filesystem>
#include <vector>

namespace kvx {

// The process exit code: 0 when OUT was written.
int MergeReports(const std::filesystem::path& out, const std::vector<std::filesystem::path>& inputs);

}  // namespace kvx
