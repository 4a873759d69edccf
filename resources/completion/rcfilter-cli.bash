# bash completion for rcfilter-cli: commands, each command's options, unit names in both
# spellings where a unit is due, and the values of the options that take a fixed set.

_rcfilter_cli_units() {
  local kind=$1 cur=$2 units
  if [[ $kind == r ]]; then
    units='Ом кОм МОм ohm kohm megohm'
  else
    units='мкФ нФ пФ uf nf pf'
  fi
  COMPREPLY=($(compgen -W "$units" -- "$cur"))
}

# A word starting with '-' is an option unless it reads as a negative number (-2, -.5).
_rcfilter_cli_is_option() {
  [[ $1 == -* && $1 != -[0-9]* && $1 != -.[0-9]* ]]
}

_rcfilter_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  local commands='calc batch eval solve plot'
  COMPREPLY=()

  if ((COMP_CWORD == 1)); then
    COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
    return
  fi

  local command=${COMP_WORDS[1]} options
  case $command in
    calc) options='--json --tol-r --tol-c --source --load -- --help' ;;
    batch) options='--json --help' ;;
    eval) options='--degrees --fixed -- --help' ;;
    solve) options='--f --r --c --series --r-series --c-series --r-range --tol-r --tol-c --source --load --r-type --c-type --within --r-combine --c-combine --json --help' ;;
    plot) options='--out --kind --filter --size -- --help' ;;
    *) return ;;
  esac

  # Values of options.
  case $prev in
    --out)
      compopt -o filenames 2>/dev/null
      COMPREPLY=($(compgen -f -- "$cur"))
      return
      ;;
    --kind)
      COMPREPLY=($(compgen -W 'bode step' -- "$cur"))
      return
      ;;
    --filter)
      COMPREPLY=($(compgen -W 'low high' -- "$cur"))
      return
      ;;
    --series | --r-series | --c-series)
      COMPREPLY=($(compgen -W 'E6 E12 E24 E48 E96 E192' -- "$cur"))
      return
      ;;
    --r-type)
      COMPREPLY=($(compgen -W 'thick metal precision' -- "$cur"))
      return
      ;;
    --c-type)
      COMPREPLY=($(compgen -W 'x7r c0g film c0g1 pp1 electrolytic' -- "$cur"))
      return
      ;;
    --size | --f | --fixed | --r | --c | --r-range | --tol-r | --tol-c | --source | --load | --within) return ;;
  esac
  if [[ $command == solve || $command == calc ]] && ((COMP_CWORD >= 3)); then
    case ${COMP_WORDS[COMP_CWORD - 2]} in
      --r | --source | --load) _rcfilter_cli_units r "$cur"; return ;;
      --c) _rcfilter_cli_units c "$cur"; return ;;
    esac
  fi

  # Operands R RUNIT C CUNIT of calc and plot: count those before the cursor.
  local i operands=0 ended=0 word
  for ((i = 2; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if ((!ended)) && [[ $word == -- ]]; then
      ended=1
    elif ((!ended)) && _rcfilter_cli_is_option "$word"; then
      case $word in
        --out | --kind | --size | --filter | --tol-r | --tol-c) ((i++)) ;;
        --source | --load) ((i += 2)) ;;
      esac
    else
      ((operands++))
    fi
  done

  if ((!ended)) && _rcfilter_cli_is_option "$cur"; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return
  fi
  if [[ $command == calc || $command == plot ]]; then
    case $operands in
      1) _rcfilter_cli_units r "$cur" ;;
      3) _rcfilter_cli_units c "$cur" ;;
    esac
  fi
}

complete -F _rcfilter_cli rcfilter-cli
