# The summary of a demo run, from aolsim.exe's live log: room lines
# "[MM:SS.s] NAME: TEXT" and mails "[MM:SS.s] >> KIND to TO: SUBJECT"
# (lines beginning "# " are notes and are passed over).
# A request is a room line "/TRIGGER send ..." or "/TRIGGER find ..."; it is
# served by the next mail to its member (a name in parentheses in TO) or, for
# "send status", by the server's status reply naming the member. Time per
# request runs from the request line to that mail or reply.

function seconds(stamp,   parts) {  # "[MM:SS.s]" -> seconds
  gsub(/[][]/, "", stamp)
  split(stamp, parts, ":")
  return parts[1] * 60 + parts[2]
}

function serve(name, t,   i) {  # the member's latest request before t
  for (i = asked; i >= 1; i--) {
    if (who[i] == name && !done[i] && when[i] <= t) {
      done[i] = 1
      served++
      wait_sum += t - when[i]
      if (t - when[i] > wait_max) wait_max = t - when[i]
      return
    }
  }
}

/^# / { next }

{
  t = seconds($1)
  rest = substr($0, length($1) + 2)
}

rest ~ /^>> / {
  mails++
  if (rest ~ /\(refused\)$/) refused++
  to = rest
  sub(/^>> [a-z]+ to /, "", to)
  sub(/: .*$/, "", to)
  while (match(to, /\([^()]*\)/)) {
    serve(substr(to, RSTART + 1, RLENGTH - 2), t)
    to = substr(to, RSTART + RLENGTH)
  }
  next
}

{
  colon = index(rest, ": ")
  if (!colon) next
  name = substr(rest, 1, colon - 1)
  text = substr(rest, colon + 2)
  lower = tolower(text)
  if (lower ~ /^\/[^ ]+ (send|find) /) {
    asked++
    who[asked] = name
    when[asked] = t
    status[asked] = lower ~ / send status$/
  } else if (match(text, /Quorvane: [^,]+, [0-9]+ requests pending/)) {
    reply = substr(text, RSTART + 10)
    serve(substr(reply, 1, index(reply, ",") - 1), t)
  }
}

END {
  printf "  requests in the room:  %d\n", asked
  printf "  requests served:       %d\n", served
  printf "  mails sent:            %d", mails - refused
  if (refused) printf " (and %d refused by the client)", refused
  printf "\n"
  if (served) printf "  time per request:      %.1f s on average, %.1f s at most\n", wait_sum / served, wait_max
  missing = ""
  for (i = 1; i <= asked; i++) if (!done[i]) missing = missing (missing == "" ? "" : ", ") who[i]
  if (missing != "") printf "  not served (banned, requests off, or still waiting): %s\n", missing
}
