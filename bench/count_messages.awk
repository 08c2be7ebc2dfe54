# The counting of a statistics run in awk, for comparison: the caller log's
# line kinds in the same order, names from column 18, labels from column 21,
# messages of monitored callers counted per user and conference and over all.
# Run as: awk -v list=PELTRANO.LST -f count_messages.awk CALLER
BEGIN {
  RS = "\r\n|\n"
  while ((getline entry < list) > 0) {
    sub(/\r$/, "", entry)
    split(entry, field, "\"")
    monitored[field[2]] = 1
  }
  user = ""
}
substr($0, 1, 6) == "******" { next }
index($0, "Off Abnormally") || index($0, "Off Normally") || index($0, "Off Automatically") { user = ""; next }
substr($0, 1, 6) == "      " {
  if (user != "" && index($0, "Message Left:")) {
    rest = substr($0, 21)
    end = match(rest, /[#(]/)
    if (end) {
      label = toupper(substr(rest, 1, end - 2))
      count[user SUBSEP label]++
      total[label]++
    }
  }
  next
}
{
  open = index(substr($0, 18), "(")
  if (open) {
    name = toupper(substr($0, 18, open - 2))
    user = (name in monitored) ? name : ""
  }
}
END {
  for (key in count) counted += count[key]
  print counted " messages of monitored users"
}
